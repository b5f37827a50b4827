/*
 * Finds opponents for computer-controlled characters and drives their chase and attack. Directory
 * gathers the characters of an engine's scenes into one list per side, shared by the AIs that have
 * joined, so a search does not walk the scenes again. AiBrain holds one AI's target, walk and
 * attack: begin must succeed first, and canAct must have returned true before fight or walkTo,
 * which use the agent and status without a null check. acquire picks a target from the directory,
 * keepTarget gives it up out of range, and fight either walks toward it or steps an attack through
 * Cast, Combo and Recover. Losing the target at any step also ends the attack.
 */
#include "platform/packages/rpg/ai_combat.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/packages/rpg/bullet_status.h"
#include "platform/packages/rpg/character_status.h"

namespace engine::ai {

namespace {

constexpr double kRefreshSeconds = 0.25;  // how old the directory's lists may get
constexpr float kThinkSeconds = 0.2f;     // between two thinks of one AI
constexpr float kCloseEnough = 0.1f;      // past the approach distance that still attacks
constexpr float kReachSlack = 1.f;        // past the approach distance that a blow still reaches
constexpr float kReaim = 0.5f;            // a target that moved this far gets a new path
constexpr float kArrivalSlack = 0.05f;
constexpr float kStill = 0.05f;      // metres per second below which a walker has stopped
constexpr float kShotForward = 1.f;  // where a shot leaves without an attack point
constexpr float kShotHeight = 1.2f;

// The sides' tags as the projectiles carry them.
std::string_view sideTag(Side side) {
    // Side::Friend shoots under the tag "Player", so its shots and its choice of foes follow the
    // same rules as the player's.
    return side == Side::Enemy ? "Enemy" : "Player";
}

// Height is ignored, so a target on a step or slope counts as close; nearest and keepTarget
// measure in 3D instead.
float flatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The characters of one engine that each side fights: a per-engine record. It is in use
// while an AI of the engine has joined; the last to leave empties it.
struct Lists {
    // Joins not yet matched by a leave; at zero, nearest finds nothing.
    int users = 0;
    bool filled = false;
    double filledAt = 0;
    // Indexed by the side that attacks, not the side the foes belong to: foesOf[Enemy] holds those
    // the Enemy side fights.
    std::vector<Foe> foesOf[2];  // by Side
};

// Walks the tree depth first. An inactive object cuts off its whole subtree, while an object
// without a matching tag or status still has its children visited.
void collect(GameObject& o, Lists& lists) {
    if (!o.activeInHierarchy()) return;
    const bool enemyFoe = BulletStatus::opposes(sideTag(Side::Enemy), o.tag());
    const bool friendFoe = BulletStatus::opposes(sideTag(Side::Friend), o.tag());
    if (enemyFoe || friendFoe) {
        if (CharacterStatus* status = o.getComponent<CharacterStatus>()) {
            const Foe foe{o.transform(), *status};
            if (enemyFoe) lists.foesOf[static_cast<int>(Side::Enemy)].push_back(foe);
            if (friendFoe) lists.foesOf[static_cast<int>(Side::Friend)].push_back(foe);
        }
    }
    const Transform& t = o.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) collect(t.child(i)->gameObject(), lists);
}

void refresh(Engine& engine, Lists& lists) {
    const double now = engine.time().time();
    // A clock that has gone backwards also forces a refill; otherwise the lists would count as
    // fresh until it caught up with filledAt.
    if (lists.filled && now >= lists.filledAt && now - lists.filledAt < kRefreshSeconds) return;
    for (auto& foes : lists.foesOf) foes.clear();  // keeps the capacity
    for (const auto* roots : {&engine.sceneRoots(), &engine.keptRoots()})
        for (GameObject* root : *roots) collect(*root, lists);
    lists.filled = true;
    lists.filledAt = now;
}

}  // namespace

bool standing(const CharacterStatus* status) {
    return status && status->enabled() && !status->dead;
}

// Entries can be up to a quarter of a second old, so whoever takes a foe from the lists or keeps
// one as target must ask this again.
bool fightable(const Foe& foe) {
    const Transform* t = foe.transform.get();
    return t && t->gameObject().activeInHierarchy() && !t->gameObject().removalPending() &&
           standing(foe.status.get());
}

// ---- Directory ----

void Directory::join(Engine& engine) {
    ++engine.record<Lists>().users;
}

void Directory::leave(Engine& engine) {
    Lists* lists = engine.findRecord<Lists>();
    if (!lists || lists->users <= 0) return;
    // The last one out: the next to join finds the lists to be filled afresh.
    if (--lists->users == 0) *lists = Lists{};
}

Foe Directory::nearest(Engine& engine, Side side, glm::vec3 from, float range,
                       const CharacterStatus* self) {
    Lists* lists = engine.findRecord<Lists>();
    // Written as a negation so that a NaN range is refused along with zero and negative ones.
    if (!lists || lists->users <= 0 || !(range > 0)) return {};
    refresh(engine, *lists);
    const Foe* best = nullptr;
    float bestDistance2 = range * range;
    for (const Foe& foe : lists->foesOf[static_cast<int>(side)]) {
        if (foe.status.get() == self || !fightable(foe)) continue;
        const glm::vec3 d = foe.transform->position() - from;
        const float distance2 = glm::dot(d, d);
        // Starting from range squared makes the range inclusive; of two foes equally far away the
        // later in the list wins.
        if (distance2 <= bestDistance2) {
            best = &foe;
            bestDistance2 = distance2;
        }
    }
    return best ? *best : Foe{};
}

// ---- AiBrain ----

bool AiBrain::begin(Behaviour& self, std::string_view type) {
    self_ = &self;
    NavMeshAgent* agent = self.getComponent<NavMeshAgent>();
    CharacterStatus* status = self.getComponent<CharacterStatus>();
    if (!agent || !status) {
        self.engine().log().warning(std::string(type) + " on '" + self.name() +
                                    "' needs a NavMeshAgent and a CharacterStatus beside it; "
                                    "it does nothing");
        return ready_ = false;
    }
    agent_ = agent;
    status_ = status;
    // Kept so that stand can undo what walkTo writes to the agent.
    agentSpeed_ = agent->speed;
    agentStopping_ = agent->stoppingDistance;
    Animation* animation = nullptr;
    if (GameObject* model = status->mainModel.get()) animation = model->getComponent<Animation>();
    if (!animation) animation = self.getComponent<Animation>();
    animation_ = animation;
    voice_ = self.getComponent<AudioSource>();
    // Staggered, so that many AI started together do not all think in the same frame.
    thinkIn_ = self.engine().random().range(0.f, kThinkSeconds);
    return ready_ = true;
}

bool AiBrain::canAct() {
    if (!ready_) return false;
    NavMeshAgent* agent = agent_.get();
    if (agent && standing(status_.get())) {
        halted_ = false;
        return true;
    }
    // The clean-up runs once, on the change from able to unable; halted_ is cleared as soon as the
    // AI can act again.
    if (!halted_) {
        halted_ = true;
        endAttack();
        target_ = {};
        if (agent) agent->resetPath();
        walking_ = false;
        state_ = AiState::Idle;
    }
    return false;
}

bool AiBrain::thinkDue(float dt) {
    thinkIn_ -= dt;
    if (thinkIn_ > 0) return false;
    // The overshoot is carried over: 0.05 left and a 0.07 frame give -0.02, so the next think is
    // due in 0.18. After a frame longer than the interval the clamp to 0 stops missed thinks from
    // piling up.
    thinkIn_ = std::max(thinkIn_ + kThinkSeconds, 0.f);
    return true;
}

Transform* AiBrain::target() const {
    return target_.transform.get();
}

bool AiBrain::acquire(Side side, float range) {
    Foe foe = Directory::nearest(self_->engine(), side, self_->transform().position(), range,
                                 status_.get());
    // Finding nobody leaves the current target and any attack under way untouched.
    if (!foe.transform) return false;
    target_ = foe;
    endAttack();
    return true;
}

bool AiBrain::keepTarget(float range) {
    if (fightable(target_)) {
        const glm::vec3 d = target_.transform->position() - self_->transform().position();
        if (glm::dot(d, d) <= range * range) return true;
    }
    dropTarget();
    return false;
}

void AiBrain::dropTarget() {
    target_ = {};
    endAttack();
}

void AiBrain::interrupt() {
    target_ = {};
    endAttack();
    // With walking_ cleared, the next walkTo asks for a path again even when the point is the
    // same.
    walking_ = false;
    state_ = AiState::Idle;
}

void AiBrain::fight(const AiModeSet* modes, std::size_t count, Side side, float dt) {
    static const AiModeSet kPlainMode;  // for an AI whose content gives it no mode
    if (count == 0) modes = &kPlainMode, count = 1;
    // The mode index outlives the call, and the caller may pass fewer modes this time.
    if (mode_ >= count) mode_ = 0;
    if (!fightable(target_)) {
        dropTarget();
        return;
    }
    const glm::vec3 at = target_.transform->position();
    const float distance = flatDistance(self_->transform().position(), at);

    if (phase_ != Phase::None) {
        const AiModeSet& mode = modes[mode_];
        faceTarget(at);
        state_ = AiState::Attacking;
        phaseLeft_ -= dt;
        if (phaseLeft_ > 0) return;
        // A mode without attack animations still lands one blow.
        const int hits = static_cast<int>(std::max<std::size_t>(mode.attackAnimation.size(), 1));
        switch (phase_) {
            case Phase::Cast:
                strike(mode, side, distance);
                if (phase_ == Phase::None) return;  // the strike ended the fight
                // With three animations, hit_ becomes 1 and 2 after the first blows, each leading
                // to Combo, and 3 after the last, leading to Recover.
                if (++hit_ < hits) {
                    phase_ = Phase::Combo;
                    // Added rather than assigned: phaseLeft_ is zero or below here, so a 0.5 delay
                    // after a 0.03 overshoot lasts 0.47 and the rhythm does not depend on frame
                    // rate.
                    phaseLeft_ += mode.comboDelay;
                } else {
                    phase_ = Phase::Recover;
                    phaseLeft_ += mode.attackDelay;
                }
                return;
            case Phase::Combo:
                startHit(mode, phaseLeft_);
                return;
            case Phase::Recover:
                endAttack();
                if (count > 1)
                    mode_ = static_cast<std::size_t>(
                        self_->engine().random().range(0, static_cast<int>(count)));
                break;  // and on: attack again at once if still within reach
            case Phase::None:
                break;
        }
    }

    // Looked up again, as Recover may just have changed mode_; during an attack the mode stays
    // fixed.
    const AiModeSet& mode = modes[mode_];
    const bool close = distance <= mode.approachDistance + kCloseEnough;
    // With an approach distance of 2, an attack starts within 2.1, or within 3 once the walker has
    // come to rest, so one that stopped slightly short does not stand there idle. walking_ is
    // tested first because arrived is also true for an AI that is not walking.
    if (close || (walking_ && arrived() && distance <= mode.approachDistance + kReachSlack)) {
        if (walking_) agent_->resetPath();
        walking_ = false;
        faceTarget(at);
        state_ = AiState::Attacking;
        // Heard once per attack, not once per blow.
        if (AudioSource* voice = voice_.get(); voice && mode.attackVoice.assigned())
            voice->playOneShot(mode.attackVoice);
        hit_ = 0;
        startHit(mode, 0);
        return;
    }
    walkTo(at, mode.speed, mode.approachDistance, AiState::Chasing);
}

void AiBrain::walkTo(glm::vec3 point, float speed, float stopAt, AiState as) {
    NavMeshAgent& agent = *agent_;
    agent.speed = speed;
    agent.stoppingDistance = stopAt;
    agent.isStopped = false;
    state_ = as;
    // Speed and stopping distance are updated on every call, but a new path is requested only
    // after the point has moved more than half a metre.
    if (walking_ && glm::distance(point, walkingTo_) <= kReaim) return;
    // Asked once per point: a point off the mesh is asked for again when it has moved on.
    agent.setDestination(point);
    walking_ = true;
    walkingTo_ = point;
}

bool AiBrain::arrived() const {
    const NavMeshAgent* agent = agent_.get();
    if (!walking_ || !agent) return true;
    const glm::vec3 v = agent->velocity();
    // A pending or absent path does not count as arrival. With a stopping distance of 2 the
    // remaining path may be 2.05; with 0 it may be 0.1.
    return !agent->pathPending() && agent->hasPath() && glm::dot(v, v) < kStill * kStill &&
           agent->remainingDistance() <=
               std::max(agent->stoppingDistance, kArrivalSlack) + kArrivalSlack;
}

void AiBrain::stand() {
    if (NavMeshAgent* agent = agent_.get()) {
        if (walking_) agent->resetPath();
        agent->speed = agentSpeed_;
        agent->stoppingDistance = agentStopping_;
    }
    walking_ = false;
    state_ = AiState::Idle;
}

void AiBrain::faceTarget(glm::vec3 at) {
    Transform& t = self_->transform();
    const glm::vec3 d = at - t.position();
    // Directly above or below the target there is no horizontal direction to look along, so the
    // rotation is kept.
    if (d.x * d.x + d.z * d.z < 1e-6f) return;
    t.setRotation(lookRotation(glm::vec3(d.x, 0.f, d.z)));
}

// carried is the zero or negative remainder of the previous phase. The timer is set before the
// animation checks, so a missing clip does not change when the blow lands.
void AiBrain::startHit(const AiModeSet& mode, float carried) {
    phase_ = Phase::Cast;
    phaseLeft_ = carried + mode.attackCast;
    const auto index = static_cast<std::size_t>(hit_);
    Animation* animation = animation_.get();
    if (!animation || index >= mode.attackAnimation.size()) return;
    const AnimationClip& clip = mode.attackAnimation[index];
    if (!clip.assigned() || !animation->state(clip.name)) return;
    animation->stop(clip.name);  // from its start, also when the last hit is still playing
    animation->play(clip.name);
}

void AiBrain::strike(const AiModeSet& mode, Side side, float distance) {
    CharacterStatus& me = *status_;
    if (GameObject* prefab = mode.bulletPrefab.get()) {
        const Transform& self = self_->transform();
        const Transform* point = mode.attackPoint.get();
        const glm::vec3 from = point ? point->position()
                                     : self.position() + self.forward() * kShotForward +
                                           glm::vec3(0.f, kShotHeight, 0.f);
        // Aimed at the target as high above its feet as the shot leaves above ours.
        const glm::vec3 aim =
            target_.transform->position() + glm::vec3(0.f, from.y - self.position().y, 0.f);
        const glm::vec3 towards = aim - from;
        // A target exactly at the muzzle gives no direction, so the shot takes the shooter's own
        // rotation.
        const glm::quat rotation =
            glm::dot(towards, towards) > 1e-8f ? lookRotation(towards) : self.rotation();
        GameObject& shot = self_->engine().instantiate(*prefab, from, rotation);
        if (auto* bullet = shot.getComponent<BulletStatus>()) {
            bullet->shooter = self_->gameObject();
            bullet->shooterTag = std::string(sideTag(side));
            // Damage is fixed at launch; later changes to the shooter's attack do not affect a
            // shot in flight.
            bullet->totalDamage = me.totalAtk();
        }
        return;
    }
    // Distance is checked only for blows, at the moment they land: with an approach distance of 2,
    // a target that has backed off beyond 3 is missed.
    if (distance <= mode.approachDistance + kReachSlack) {
        target_.status->onDamage(me.totalAtk(), 0);
        // A killing blow resets phase_ to None, which fight checks right after the strike.
        if (!fightable(target_)) dropTarget();
    }
}

void AiBrain::endAttack() {
    phase_ = Phase::None;
    phaseLeft_ = 0;
    hit_ = 0;
}

}  // namespace engine::ai
