/*
 * Keeps the on-screen dollar counter in step with the running balance held by GameLogic and
 * animates awards into it. PlayCurrencyAnimation can write the whole award to the save first, then
 * splits it into single coins and a lump for the rest; the running balance catches up as coins
 * land and the lump arrives. These sequences run on GameLogic, not on the counter, so they hold a
 * Ref to the counter and test it after waiting. A landing coin also starts a scale pop on the
 * label, which a second run of the same sequence brings back to normal size.
 */
#include "ui/CurrencyUI.h"

#include <algorithm>
#include <cmath>

#include "data/CatalogueSounds.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/Audio.h"
#include "foundation/Coroutines.h"
#include "foundation/QuorvelMath.h"
#include "foundation/QuorvelUI.h"
#include "gameplay/GameLogic.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ui/GameUI.h"

const int CurrencyUI::POP_TRIGGER = engine::Animator::StringToHash("Pop");
const int CurrencyUI::HIDE_TRIGGER = engine::Animator::StringToHash("Hide");

namespace {
// Seconds for one leg of a pop; growing and shrinking back each take this long, so a full pop
// lasts about 0.2 seconds.
constexpr float POP_TIME = 0.1f;
constexpr float MAX_POP_SCALE = 1.5f;

}  // namespace

void CurrencyUI::Refresh(bool setFromSave) {
    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    // Replaces the running balance with the saved one, even when there is no label to draw it on.
    if (setFromSave) logic->gameCurrency = Var::gameSaveData.currency;
    if (!text) return;
    text->text = Quorvel::Math::Math::GetNumberWithSuffix(logic->GetGameCurrency(Var::CurrencyType::Dollars), 1,
                                                          false, -1.0f, false, Quorvel::Math::RoundingType::Default);
}

// The currency type is ignored. The template name is empty without a ResourceManager, and the icon
// pointer may be null.
std::pair<std::string, engine::SceneObject*> CurrencyUI::GetCurrencyAnimationData(Var::CurrencyType) const {
    ResourceManager* resources = The::resources.Get();
    return {resources ? resources->templates.UICoin : std::string(), coinTransform.Get()};
}

void CurrencyUI::PlayCurrencyAnimation(Var::CurrencyType currencyType, int value, engine::Transform* startPoint,
                                       bool worldSpace, int maxObjects, float /*posZ*/, bool saveValue) {
    if (GameUI* ui = The::gameUI.Get()) ui->UnhideCurrency(false);

    // The award is on disk before a single coin moves: quitting mid-flight loses nothing.
    if (saveValue) {
        Var::gameSaveData.AddCurrency(currencyType, value);
        Var::gameSaveData.Save();
    }

    // With value 50 and maxObjects 20, 20 coins fly and 30 go to RestSequence. A negative value
    // yields no coins and no rest; the inner max keeps the clamp's upper bound from dropping below
    // its lower one.
    const int coins = std::clamp(value, 0, std::max(0, maxObjects));
    PlayCatalogueSound(&ResourceManager::Sounds::coinExplosion);

    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    if (value - coins >= 1) logic->StartCoroutine(RestSequence(currencyType, value - coins));

    // The sequences run on after this call, so they get a Ref and a copy of the position instead
    // of the raw startPoint.
    engine::Ref<engine::SceneObject> source(startPoint ? &startPoint->gameObject() : nullptr);
    const engine::Vector3 sourcePosition = startPoint ? startPoint->position() : engine::Vector3{};
    for (int i = 0; i < coins; ++i)
        logic->StartCoroutine(CoinSequence(currencyType, i, source, sourcePosition, worldSpace));
}

// Adds the lump one second after it starts, in real time so that a changed time scale doesn't
// delay it. The balance is raised even if the counter has gone by then; only the redraw needs it.
engine::Sequence CurrencyUI::RestSequence(Var::CurrencyType currencyType, int rest) {
    engine::Ref<CurrencyUI> self(this);
    co_yield engine::WaitForSecondsRealtime{0.3f};
    PlayCatalogueSound(&ResourceManager::Sounds::CashCollect);
    co_yield engine::WaitForSecondsRealtime{0.7f};
    if (GameLogic* logic = The::gameLogic.Get()) logic->AddGameCurrency(currencyType, rest);
    if (CurrencyUI* counter = self.Get()) counter->Refresh(false);
}

engine::Sequence CurrencyUI::CoinSequence(Var::CurrencyType currencyType, int index,
                                          engine::Ref<engine::SceneObject> source, engine::Vector3 sourcePosition,
                                          bool worldSpace) {
    using engine::Random;
    using engine::Vector3;
    engine::Ref<CurrencyUI> self(this);

    co_yield engine::WaitForSecondsRealtime{0.1f};
    // Staggers the coins: index 5 waits 0.1 + 0.1 = 0.2 seconds in total.
    co_yield engine::WaitForSecondsRealtime{0.02f * static_cast<float>(index)};
    if (!self) co_return;

    GameUI* ui = The::gameUI.Get();
    engine::Canvas* canvas = ui ? ui->canvas.Get() : nullptr;
    ResourceManager* resources = The::resources.Get();
    if (!canvas || !resources) co_return;
    engine::Transform& canvasTransform = canvas->transform();

    // The source may have closed meanwhile: the coin then starts where the source stood.
    const Vector3 from = source ? source->transform().position() : sourcePosition;
    engine::SceneObject* coin =
        engine::Templates::Instantiate(resources->templates.UICoin, from, canvasTransform.rotation(), &canvasTransform,
                                       true);
    if (!coin) co_return;
    engine::Ref<engine::SceneObject> coinRef(coin);
    engine::Transform& coinT = coin->transform();

    Vector3 target;
    if (!worldSpace) {
        const int a = Random::Range(-100, 100);
        const int b = Random::Range(-100, 100);
        const int c = Random::Range(-500, 0);
        target = coinT.localPosition() + Vector3{float(a), float(b), float(c)};
    } else {
        if (auto* rect = coin->GetComponent<engine::RectTransform>(); rect && ui->canvasRect) {
            rect->SetAnchoredPosition(Quorvel::UI::UI::WorldToCanvas(*rect, from, *ui->canvasRect, false));
            Vector3 local = coinT.localPosition();
            // Gives each coin its own depth: index 0 sits at -80, index 3 at -95.
            local.z = std::min(-80.0f, -80.0f - 5.0f * static_cast<float>(index));
            coinT.SetLocalPosition(local);
        }
        const int a = Random::Range(-200, 200);
        const int b = Random::Range(-200, 200);
        target = coinT.localPosition() + Vector3{float(a), float(b), 0.0f};
    }

    // Burst out of the source.
    {
        const Vector3 start = coinT.localPosition();
        const float burstTime = Random::Range(0.1f, 0.2f);
        float t = 0.0f;
        do {
            // Either object may vanish during a yield, and coinT is a plain reference into the
            // coin, so both are tested before every step.
            if (!coinRef || !self) co_return;
            t += engine::Time::deltaTime() / burstTime;
            coinT.SetLocalPosition(Vector3::Lerp(start, target, self->currencyExplosionAnimationCurve.Evaluate(t)));
            coinT.SetLocalScale(Vector3::one() * self->currencyScaleCurve.Evaluate(t));
            co_yield nullptr;
        } while (t < 1.0f);
    }

    // Fly to the coin icon along a bulging path.
    {
        if (!coinRef || !self) co_return;
        const Vector3 start = coinT.localPosition();
        engine::SceneObject* icon = self->coinTransform.Get();
        // The coin is a child of the canvas, so the icon's world position is converted to canvas
        // space. Without an icon the destination is the start, and the flight time becomes zero.
        const Vector3 destination =
            icon ? canvasTransform.InverseTransformPoint(icon->transform().position()) : start;
        const float speed = Random::Range(1.5f, 2.25f);
        // Flight time grows with distance: 1000 units at speed 2 take 1000 / 2 * 0.0008 = 0.4
        // seconds.
        const float flightTime = Vector3::Distance(start, destination) / speed * 0.0008f;
        const bool right = Random::value() > 0.5f;
        const bool up = Random::value() > 0.5f;
        const float offsetX = Random::Range(0.1f, 0.25f) * 800.0f;
        const float offsetY = Random::Range(0.05f, 0.1f) * 800.0f;
        const Vector3 bulge{(right ? 1.0f : -1.0f) * offsetX, (up ? 1.0f : -1.0f) * offsetY * flightTime, 0.0f};
        float t = 0.0f;
        do {
            if (!coinRef || !self) co_return;
            // A coin already on the icon lands at once.
            t = flightTime > 0.0f ? t + engine::Time::deltaTime() / flightTime : 1.0f;
            const Vector3 base = Vector3::Lerp(start, destination, self->currencyFlyAnimationCurve.Evaluate(t));
            // The sine is zero at t = 0 and t = 1 and peaks halfway, so the bulge bends the path
            // without moving its ends.
            coinT.SetLocalPosition(base + bulge * std::sin(engine::Mathf::PI * t));
            co_yield nullptr;
        } while (t < 1.0f);
    }

    if (coinRef) coinRef->SetActive(false);
    if (CurrencyUI* counter = self.Get()) counter->CoinLanded(currencyType);
}

void CurrencyUI::CoinLanded(Var::CurrencyType currencyType) {
    CurrencyPop(currencyType, 1.0f, false);
    if (GameLogic* logic = The::gameLogic.Get()) logic->AddGameCurrency(currencyType, 1);
    // Passing true here would overwrite the running balance with the saved one, which may already
    // include coins still in flight.
    Refresh(false);
}

void CurrencyUI::PlayPop(Var::CurrencyType currencyType, int value) {
    CurrencyPop(currencyType, static_cast<float>(value), true);
}

void CurrencyUI::CurrencyPop(Var::CurrencyType, float amount, bool applyRedColor) {
    // An inactive counter stops its pop instead of starting one. The amount becomes added scale at
    // a tenth per unit, so 3 adds 0.3.
    if (gameObject().activeInHierarchy())
        currencyPopCoroutine.Run(PopSequence(amount * 0.1f, applyRedColor));
    else
        currencyPopCoroutine.Stop();
}

engine::Sequence CurrencyUI::PopSequence(float p, bool applyRedColor) {
    if (!text) co_return;
    engine::Transform& popped = text->transform();
    const engine::Vector3 startScale = popped.localScale();
    // Growth starts from the current scale, so a pop at 1.2 with p = 0.1 aims for 1.3; p of zero
    // or less aims for normal size. The next two lines keep the goal between 1 and MAX_POP_SCALE.
    engine::Vector3 endScale = p > 0.0f ? startScale + engine::Vector3::one() * p : engine::Vector3::one();
    if (endScale.x > MAX_POP_SCALE) endScale = engine::Vector3::one() * MAX_POP_SCALE;
    if (endScale.x < 1.0f) endScale = engine::Vector3::one();

    // Red is the goal only while the label grows; when shrinking, or already at the cap, it is the
    // normal dollar colour.
    const engine::Color targetColor = endScale.x > startScale.x ? redPopColor : dollarTextColor;
    const engine::Color startColor = text->color;
    const engine::AnimationCurve& smooth = Quorvel::Math::Curves::smooth;

    float t = 0.0f;
    do {
        t += engine::Time::deltaTime() / POP_TIME;
        popped.SetLocalScale(engine::Vector3::Lerp(startScale, endScale, t));
        if (applyRedColor) text->color = engine::Color::Lerp(startColor, targetColor, smooth.Evaluate(t));
        co_yield nullptr;
    } while (t < 1.0f);

    // Starts the return leg with p = 0. That leg ends at scale 1, so this test then fails and the
    // chain stops.
    if (popped.localScale().x > 1.0f) currencyPopCoroutine.Run(PopSequence(0.0f, applyRedColor));
}
