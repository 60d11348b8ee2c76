// The customer templates: a body with its animator, the heads of the look set (each with its own
// animator, hair randomizer and mouth point), the tops and trousers, and the points that the
// level end (the glass in the hand) and the random offer (the plate) use.

#include <string>

#include "content/Controllers.h"
#include "content/ContentBuilder.h"
#include "content/ContentSet.h"
#include "content/CustomerFaces.h"
#include "content/layout/LuckyBoxLayout.h"
#include "foundation/ObjectRandomizer.h"
#include "gameplay/Customer.h"
#include "platform/Animator.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "ui/UIChestBox.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Vector3;

// Each event pairs a time in seconds from the clip's start with the name it fires, so {0.3f,
// "PlayGreeting"} fires 0.3 s in. Clips play once unless `loop` is passed.
engine::AnimationClip Clip(const char* name, float length, bool loop = false,
                           std::vector<engine::AnimationEvent> events = {}) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    clip.events = std::move(events);
    return clip;
}

// Maps every clip to a trigger of the same name. Renaming a clip therefore renames the trigger
// that gameplay code has to set.
std::shared_ptr<engine::AnimatorController> Controller(const std::string& name,
                                                       std::initializer_list<engine::AnimationClip> clips) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    for (const auto& clip : clips) controller->AddClip(clip).MapTrigger(clip.name, clip.name);
    return controller;
}

// A drink is not cut short: a reaction asked for while the customer drinks follows the drink.
engine::AnimationClip Drink(std::vector<engine::AnimationEvent> events = {}) {
    engine::AnimationClip clip = Clip("Drink", 2.2f, false, std::move(events));
    clip.waitsForEnd = true;
    return clip;
}

// The body: walking, standing, sitting, the glass and the reactions. The voice lines sit on the
// frames where the character opens its mouth; a customer arriving in its waiting pose greets
// from that pose (it is not looped, so the greeting is said once per arrival).
std::shared_ptr<engine::AnimatorController> BodyController() {
    static const auto controller = Controller(
        "CustomerBody",
        {Clip("Walk", 0.8f, true), Clip("WalkPlate", 0.8f, true), Clip("Sit", 1.0f),
         Clip("Stand", 1.0f, false, {{0.3f, "PlayGreeting"}}), Clip("StandPlate", 1.0f, false, {{0.3f, "PlayOffer"}}),
         Clip("CatchGlass", 0.5f), Drink({{0.5f, "PlayDrink"}}),
         Clip("LineIdle", 2.0f, false, {{0.3f, "PlayGreeting"}}), Clip("Yuck", 1.5f), Clip("Sad", 1.2f),
         Clip("Happy", 1.2f)});
    return controller;
}

// The head: the faces. Puking, the mouth point (where the puke comes out) closes after the first
// gush and opens again for the second one.
std::shared_ptr<engine::AnimatorController> HeadController() {
    static const auto controller = [] {
        engine::AnimationClip yuck = Clip("Yuck", 1.5f, false, {{0.3f, "PlayPuke"}});
        yuck.curves = {{engine::AnimatedProperty::Active, Keys({{0, 1}, {0.7f, 1}, {0.7f, 0}, {1.0f, 0}, {1.0f, 1}}),
                        "SadMouth"}};
        return Controller("CustomerHead", {Drink(), Clip("Neutral", 0.5f), Clip("Happy", 1.0f, false, {{0.1f, "PlayHappy"}}),
                                           Clip("Sad", 1.0f, false, {{0.1f, "PlaySad"}}), yuck});
    }();
    return controller;
}

engine::Animator* AddCharacterAnimator(SceneObject& object, std::shared_ptr<engine::AnimatorController> controller) {
    auto* animator = object.AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = std::move(controller);
    return animator;
}

}  // namespace

void BuildCustomerTemplate(SceneObject& root, const CustomerDef& def, const ContentSet& content,
                           const Materials& materials) {
    // The looks are made before the customer component, whose creation chooses among them.
    SceneObject* body = Child(root, "Body");
    engine::Animator* bodyAnimator = AddCharacterAnimator(*body, BodyController());
    std::vector<engine::Ref<engine::Animator>> heads;
    std::vector<engine::Ref<ObjectRandomizer>> hair;
    std::vector<engine::Transform*> mouths;
    std::vector<engine::Ref<SceneObject>> tops, pants;

    auto found = def.looks.empty() ? content.customerLooks.end() : content.customerLooks.find(def.looks);
    if (found != content.customerLooks.end()) {
        const CustomerLooksDef& looks = found->second;
        AddModel(*body, "Torso", looks.body, materials.Get(looks.body.material));
        for (std::size_t i = 0; i < looks.heads.size(); ++i) {
            const auto& headDef = looks.heads[i];
            SceneObject* head = Child(*body, "Head" + std::to_string(i));
            AddModel(*head, "Face", headDef.model, materials.Get(headDef.model.material));
            AddCustomerFace(*head, headDef.model, headDef.hair);
            heads.emplace_back(AddCharacterAnimator(*head, HeadController()));
            mouths.push_back(headDef.mouth ? &Child(*head, "SadMouth", *headDef.mouth)->transform() : nullptr);
            if (headDef.hair.empty()) {
                hair.emplace_back();
                continue;
            }
            SceneObject* hairRoot = Child(*head, "Hair");
            auto* randomizer = hairRoot->AddComponent<ObjectRandomizer>();
            randomizer->randomizeOn = ObjectRandomizer::RandomizeOnType::Manually;
            for (std::size_t h = 0; h < headDef.hair.size(); ++h) {
                engine::Renderer* renderer = AddModel(*hairRoot, "Hair" + std::to_string(h), headDef.hair[h],
                                                      materials.Get(headDef.hair[h].material));
                randomizer->objects.emplace_back(&renderer->gameObject());
            }
            hair.emplace_back(randomizer);
        }
        for (std::size_t i = 0; i < looks.tops.size(); ++i)
            tops.emplace_back(&AddModel(*body, "Top" + std::to_string(i), looks.tops[i], materials.Get(looks.tops[i].material))
                                   ->gameObject());
        for (std::size_t i = 0; i < looks.pants.size(); ++i)
            pants.emplace_back(
                &AddModel(*body, "Pants" + std::to_string(i), looks.pants[i], materials.Get(looks.pants[i].material))
                     ->gameObject());
    }

    SceneObject* plate = Child(root, "Plate", {0, 1.05f, 0.4f});
    plate->SetActive(false);
    // The component's creation step (run once the template is built) draws among the looks.
    auto* customer = root.AddComponent<Customer>();
    customer->customerType = static_cast<CustomerType>(def.type);
    customer->customerVoiceType = static_cast<CustomerVoiceType>(def.voice);
    customer->walkSpeed = def.walkSpeed;
    customer->lineIdleIndex = def.lineIdleIndex;
    customer->barCharacter = def.barCharacter;
    customer->sittingCharacter = def.sittingCharacter;
    customer->animator = bodyAnimator;
    customer->headAnimators = std::move(heads);
    customer->hairRandomizers = std::move(hair);
    customer->headSadMouth = std::move(mouths);
    customer->tops = std::move(tops);
    customer->pants = std::move(pants);
    customer->glassPoint = &Child(root, "GlassPoint", {0.3f, 1.2f, 0.3f})->transform();
    customer->randomOfferPoint = &Child(root, "RandomOfferPoint", {0, 1.1f, 0.4f})->transform();
    customer->plate = plate;
    customer->endWalkPosition = &Child(root, "EndWalkPosition", {6, 0, 0})->transform();
    // The chest template the lucky box copies, kept hidden on the customer.
    if (def.luckyBox && engine::Templates::Exists(LUCKY_CHEST_TEMPLATE)) {
        engine::SceneObject* chestObject = engine::Templates::Instantiate(LUCKY_CHEST_TEMPLATE, &root.transform());
        chestObject->name = LUCKY_CHEST_TEMPLATE;
        chestObject->SetActive(false);
        if (auto* chest = chestObject->GetComponent<UIChestBox>()) {
            chest->backgroundColor = def.chestBackgroundColor;
            chest->uiShadowColor = def.chestShadowColor;
            customer->UIChestBox = chest;
        }
    }
}

}  // namespace content
