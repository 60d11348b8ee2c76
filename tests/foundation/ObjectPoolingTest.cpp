/*
 * Drives the object pool and the effects it hosts by taking hosts, advancing frames with Tick and
 * checking when they become free again. The Pool fixture registers two templates, adds an
 * ObjectPooling component and ticks once so that its holders and first hosts exist before a test
 * body runs. Hosts leave the free list through the Get calls and come back by ReturnObject, at
 * once or after a delay, or by themselves when an effect's lifetime ends. The frame counts fit a
 * step of 1/120 second, and the tests stop just before and just after a limit. The Effects tests
 * use GameEffect mostly without a pool.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/Audio.h"
#include "foundation/GameEffect.h"
#include "foundation/ObjectPooling.h"
#include "platform/Particles.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

using engine::LogLevel;
using engine::Vector3;

class Pool : public testsupport::EngineFixture {
protected:
    // The order matters: templates are registered before the pool exists, and the closing Tick
    // lets it build its holders and hosts. Without that Tick the holder pointers would not be
    // ready for the tests.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Templates::Clear();
        // A particle system template and an effect template with two systems of its own.
        engine::Templates::Register("Sparks", [](engine::SceneObject& root) { root.AddComponent<engine::ParticleSystem>(); });
        // The lifetime and clock set here differ from what a test passes in, so a host showing 0.5
        // and unscaled time must have read them from the template.
        engine::Templates::Register("Confetti", [](engine::SceneObject& root) {
            auto* effect = root.AddComponent<GameEffect>();
            effect->lifetime = 0.5f;
            effect->useUnscaledTime = true;
        });
        pool = Make("Pool")->AddComponent<ObjectPooling>();
        Tick();  // the scene begins
    }
    // Templates are held statically, so they are cleared here as well as in SetUp to keep them
    // from reaching the next test.
    void TearDown() override {
        engine::Templates::Clear();
        EngineFixture::TearDown();
    }
    // Counts free hosts by object name. Entries whose object was destroyed read as null and are
    // skipped, so the result can be lower than the size of the list.
    int FreeOf(const std::string& name) const {
        int n = 0;
        for (auto& entry : pool->availableObjects)
            if (entry && entry->gameObject().name == name) ++n;
        return n;
    }
    ObjectPooling* pool = nullptr;
};

TEST_F(Pool, SceneBeginMakesHoldersAndThirtySoundAndEffectHosts) {
    EXPECT_EQ(ObjectPooling::Instance.Get(), pool);
    ASSERT_NE(pool->audioParent, nullptr);
    EXPECT_EQ(pool->basicParent->gameObject().name, "BasicObjects");
    EXPECT_EQ(pool->audioParent->parent(), &pool->transform());
    EXPECT_EQ(pool->audioParent->childCount(), 30);
    EXPECT_EQ(pool->effectParent->childCount(), 30);
    // Basic hosts are not made in advance; the first GetBasicObject call creates one.
    EXPECT_EQ(pool->basicParent->childCount(), 0);
    EXPECT_EQ(FreeOf("AudioObject"), 30);
    EXPECT_EQ(FreeOf("EffectObject"), 30);
    EXPECT_FALSE(pool->audioParent->GetChild(0).gameObject().activeSelf());
}

TEST_F(Pool, RepeatedTakeAndReturnNeverSharesAHost) {
    for (int round = 0; round < 3; ++round) {
        std::set<PooledObject*> inUse;
        std::vector<AudioPooledObject*> taken;
        // One more than the 30 hosts made in advance, so the first round forces the pool to grow
        // to 31. Rounds two and three must then manage with those same 31.
        for (int i = 0; i < 31; ++i) {
            AudioPooledObject* host = pool->GetAudioObject(PooledObjectAudioSettings(Vector3{1, 2, 3}, true, 0, false, {}));
            EXPECT_TRUE(inUse.insert(host).second) << "host handed to two users";
            EXPECT_TRUE(host->gameObject().activeSelf());
            EXPECT_EQ(host->transform().position(), (Vector3{1, 2, 3}));
            taken.push_back(host);
        }
        EXPECT_EQ(pool->audioParent->childCount(), 31);  // grew by one, and only once
        EXPECT_EQ(FreeOf("AudioObject"), 0);
        for (auto* host : taken) pool->ReturnObject(host);
        EXPECT_EQ(FreeOf("AudioObject"), 31);
        EXPECT_FALSE(taken[30]->gameObject().activeSelf());
    }
    // A warning here would mean that an ordinary return was taken for a second or late one.
    EXPECT_TRUE(log->Texts(LogLevel::Warning).empty());
}

TEST_F(Pool, LateAndDoubleReturnsAreIgnored) {
    BasicPooledObject* host = pool->GetBasicObject(PooledObjectSettings(Vector3{0, 1, 0}, true));
    EXPECT_EQ(host->gameObject().name, "PooledObject");
    EXPECT_EQ(host->transform().parent(), pool->basicParent);
    // Leaves a return pending for one second while the host goes back at once on the next line.
    // The call after that is the duplicate, which must warn and not add a second free entry.
    pool->ReturnObject(host, 1.0f, true);
    pool->ReturnObject(host);
    pool->ReturnObject(host);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Pooled object 'PooledObject' is already back in the pool; the second return is ignored"));
    EXPECT_EQ(FreeOf("PooledObject"), 1);

    // Handed to a second user before the first user's delayed return comes due.
    BasicPooledObject* again = pool->GetBasicObject(PooledObjectSettings(true));
    ASSERT_EQ(again, host);
    // 130 frames pass the one-second delay, so the first user's return comes due while the second
    // user holds the host. It must not take the host away.
    Tick(130);
    EXPECT_FALSE(again->isFree());
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "Pooled object 'PooledObject' was handed out again before its delayed return; the return is ignored"));

    // A delayed return of the current use works, scaled or real.
    engine::Time::SetTimeScale(0);
    // With false the delay runs on real time, so it ends even at time scale 0. Half a second is 60
    // frames: still in use after 59, free after 61.
    pool->ReturnObject(again, 0.5f, false);
    Tick(59);
    EXPECT_FALSE(again->isFree());
    Tick(2);
    EXPECT_TRUE(again->isFree());
}

TEST_F(Pool, DestroyedFreeHostIsDroppedAndReplaced) {
    BasicPooledObject* first = pool->GetBasicObject(PooledObjectSettings(true));
    pool->ReturnObject(first);
    // Destroys a host while it sits in the free list. The Tick below lets the destruction take
    // effect, leaving a dead entry that the next request has to drop rather than hand out.
    engine::Destroy(&first->gameObject());
    Tick();
    BasicPooledObject* second = pool->GetBasicObject(PooledObjectSettings(true));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsAlive());
    for (auto& entry : pool->availableObjects) EXPECT_TRUE(entry) << "dead entry left in the free list";
    // The 30 audio and 30 effect hosts remain; the new basic host is in use and the dead one is
    // gone.
    EXPECT_EQ(pool->availableObjects.size(), 60u);
}

TEST_F(Pool, EffectHostCopiesParticleTemplatesAndReturnsAfterItsLifetime) {
    // Naming the same template twice must give two separate copies, not one shared system.
    GameEffect::GameEffectSettings effect{0.25f, false, {"Sparks", "Sparks"}};
    GameEffectPooledObject* host =
        pool->GetEffectObject(PooledObjectGameEffectSettings(Vector3{4, 0, 0}, true, engine::Quaternion::identity(), effect));
    // The host stays at the origin; the requested position goes to the particle copies under it.
    EXPECT_EQ(host->transform().position(), Vector3::zero());
    ASSERT_EQ(host->gameEffect->particleSystems.size(), 2u);
    // A Ref reads as null once its object is destroyed, so it can still be checked after the use
    // has ended.
    engine::Ref<engine::ParticleSystem> copy = host->gameEffect->particleSystems[0];
    EXPECT_EQ(copy->transform().position(), (Vector3{4, 0, 0}));
    EXPECT_EQ(copy->transform().parent(), &host->transform());
    EXPECT_EQ(host->gameEffect->lifetime, 0.25f);

    // 0.25 seconds is 30 frames: the host is still busy after 29 and free after 31. The copies
    // need one more Tick to disappear.
    Tick(29);
    EXPECT_FALSE(host->isFree());
    Tick(2);
    EXPECT_TRUE(host->isFree());
    EXPECT_TRUE(host->gameEffect->particleSystems.empty());
    Tick();
    EXPECT_FALSE(copy) << "the copies of the ended use are destroyed";

    GameEffectPooledObject* plain = pool->GetEffectObject(PooledObjectGameEffectSettings());
    // An effect host needs the effect kind of settings; the plain kind is refused with a logged
    // error.
    plain->Initialize(PooledObjectSettings(Vector3{1, 1, 1}, true));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Incorrect type of settings in Pooled Game Effect!"));
    EXPECT_EQ(plain->transform().position(), Vector3::zero());
}

TEST_F(Pool, EffectTemplateCopyIsTimedByTheHost) {
    engine::Time::SetTimeScale(0);
    GameEffectPooledObject* host = pool->GetEffectObject("Confetti", Vector3{0, 2, 0});
    EXPECT_EQ(host->transform().parent(), pool->effectParent);
    engine::Ref<engine::SceneObject> copy = host->tempEffect;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform().position(), (Vector3{0, 2, 0}));
    // The copy's own GameEffect is switched off and its lifetime and clock are taken over by the
    // host, so a single count decides the end.
    EXPECT_FALSE(copy->GetComponent<GameEffect>()->enabled());
    EXPECT_EQ(host->gameEffect->lifetime, 0.5f);
    EXPECT_TRUE(host->gameEffect->useUnscaledTime);
    Tick(61);  // real time runs while the scaled clock stands still
    EXPECT_TRUE(host->isFree());
    Tick();
    EXPECT_FALSE(copy);
}

class Effects : public testsupport::EngineFixture {};

TEST_F(Effects, EndPolicies) {
    auto* pool = Make("Pool")->AddComponent<ObjectPooling>();
    Tick();
    engine::Time::SetTimeScale(0);
    GameEffectPooledObject* scaled = pool->GetEffectObject(PooledObjectGameEffectSettings(true, {}, {1, false, {}}));
    // Two seconds of frames, twice the lifetime of 1, yet the scaled count stands still.
    Tick(240);
    EXPECT_FALSE(scaled->isFree()) << "a scaled lifetime does not run at time scale 0";
    engine::Time::SetTimeScale(1);

    auto* fromStart = Make("fromStart")->AddComponent<GameEffect>();
    // This policy starts counting when the effect is played, so the 240 frames before
    // PlayAllParticleSystems must not end it.
    fromStart->garbageCollectType = GameEffect::GarbageCollectType::AfterTimeFromStart;
    // Keeps the default end policy, which counts without a play call, so it ends after 0.5 seconds
    // and is deactivated, not destroyed.
    auto* manual = Make("manual")->AddComponent<GameEffect>();
    manual->lifetime = 0.5f;
    auto* doomed = Make("doomed")->AddComponent<GameEffect>();
    doomed->lifetime = 0.5f;
    doomed->destroyOnEnd = true;
    // Taken before the object goes, because doomed itself must not be used after destroyOnEnd has
    // removed it.
    engine::Ref<engine::SceneObject> doomedObject(&doomed->gameObject());
    Tick(240);
    EXPECT_TRUE(fromStart->gameObject().activeSelf()) << "never played, never ends";
    EXPECT_FALSE(manual->gameObject().activeSelf());
    EXPECT_EQ(manual->time, 0);
    EXPECT_FALSE(doomedObject);

    fromStart->PlayAllParticleSystems();
    EXPECT_TRUE(fromStart->started);
    Tick(121);
    EXPECT_FALSE(fromStart->gameObject().activeSelf());

    manual->gameObject().SetActive(true);
    // 30 frames are half of the 0.5 second lifetime. Had the count not gone back to 0, the effect
    // would end again at once.
    Tick(30);
    EXPECT_TRUE(manual->gameObject().activeSelf()) << "enabled again with its count at 0";
}

TEST_F(Effects, ParticleSystemControls) {
    auto* effect = Make("fx")->AddComponent<GameEffect>();
    effect->garbageCollectType = GameEffect::GarbageCollectType::Manually;
    auto* a = Make("a")->AddComponent<engine::ParticleSystem>();
    auto* b = Make("b")->AddComponent<engine::ParticleSystem>();
    // Both systems start out stopped, so the playing state checked below can come only from the
    // effect's call.
    a->playOnAwake = b->playOnAwake = false;
    a->Stop();
    b->Stop();
    effect->particleSystems = {a, b};
    effect->PlayAllParticleSystems();
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
    effect->PauseAllParticleSystems();
    EXPECT_TRUE(a->isPaused());
    effect->ForcePlayAllParticleSystems();
    EXPECT_TRUE(a->isPlaying());
    effect->ClearAllParticleSystems();
    EXPECT_EQ(b->clearCount(), 1);
    effect->StopAllParticleSystems();
    EXPECT_TRUE(a->isStopped());
    effect->SetParticleColor(engine::Color::red());
    effect->SetParticleColor(1, engine::Color::blue());
    // Index 7 is past the two systems and is ignored. Red goes to both, then blue replaces it at
    // index 1, leaving a red and b blue.
    effect->SetParticleColor(7, engine::Color::green());
    EXPECT_EQ(a->startColor.color(), engine::Color::red());
    EXPECT_EQ(b->startColor.color(), engine::Color::blue());

    engine::SceneObject* floor = engine::SceneObject::Create("Floor");
    effect->SetParticleCollisionPlane(1, &floor->transform());
    // MAX_COLLISION_PLANES is one past the last valid slot, so this call changes nothing and
    // reading that slot gives null.
    effect->SetParticleCollisionPlane(engine::ParticleSystem::MAX_COLLISION_PLANES, &floor->transform());
    for (engine::ParticleSystem* system : {a, b}) {
        EXPECT_EQ(system->GetCollisionPlane(1), &floor->transform());
        EXPECT_EQ(system->GetCollisionPlane(0), nullptr);
        EXPECT_EQ(system->GetCollisionPlane(engine::ParticleSystem::MAX_COLLISION_PLANES), nullptr);
    }
    engine::Destroy(floor);
    Tick();
    EXPECT_EQ(a->GetCollisionPlane(1), nullptr) << "a destroyed plane reads as none";
}
