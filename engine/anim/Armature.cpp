/*
 * Turns ArmatureData into child objects and poses them while an animation plays. SetData tears
 * down the previous skeleton and has Build create the bone objects and one image per slot; Play
 * makes the playback state, which Update advances and whose time it hands to ApplyPose. ApplyPose
 * fills pose_, PlaceBones turns that into object transforms and placement_, and PoseSlots reads
 * placement_ to put the slots where their bones are, so these steps must keep their order. The
 * bone and slot vectors share the indices of data_.
 */
#include "engine/anim/Armature.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Degrees in one radian: PlaceBones divides by it to get radians, PoseSlots multiplies by it to
// get back to degrees.
constexpr float kDegrees = static_cast<float>(180.0 / std::numbers::pi);

// Null when the object has a plain Transform, which Build reports as an error.
RectTransform* RectOf(GameObject* object) {
    return dynamic_cast<RectTransform*>(&object->transform());
}

// A child that sits exactly on its parent's origin, however the parent's rectangle is laid out,
// so that its local position is all that places it.
RectTransform* CreatePart(const std::string& name, GameObject* parent, Vector2 anchor) {
    GameObject* object = GameObject::Create<RectTransform>(name, parent);
    RectTransform* rect = RectOf(object);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

}  // namespace

// The old parts go before data_ is replaced. When Build fails, its half-made parts are cleared and
// data_ becomes null, which is how Show learns of the failure.
void Armature::SetData(std::shared_ptr<ArmatureData> data, SpriteResolver resolver) {
    Clear();
    data_ = std::move(data);
    if (data_ && !Build(resolver)) {
        Clear();
        data_.reset();
    }
}

bool Armature::ParseData(std::string_view json, const std::string& fileName,
                         SpriteResolver resolver) {
    std::string error;
    auto data = ArmatureData::Parse(json, fileName, error);
    return Show(std::move(data), error, std::move(resolver));
}

bool Armature::LoadData(const std::string& path, SpriteResolver resolver) {
    std::string error;
    auto data = ArmatureData::Load(path, error);
    return Show(std::move(data), error, std::move(resolver));
}

bool Armature::Show(std::shared_ptr<ArmatureData> data, const std::string& error,
                    SpriteResolver resolver) {
    if (!data) {
        Log::Error("Armature " + error);
    }
    // Runs with null data too, so a file that fails to load also takes away the skeleton shown
    // before. The result is read from data_ because Build can still refuse data that parsed.
    SetData(std::move(data), std::move(resolver));
    return data_ != nullptr;
}

const std::string& Armature::name() const {
    return data_ ? data_->name : gameObject()->name();
}

const std::string& Armature::Label() const {
    return data_ ? data_->fileName : gameObject()->name();
}

std::vector<std::string> Armature::animationNames() const {
    std::vector<std::string> names;
    if (data_) {
        for (const ArmatureAnimationData& animation : data_->animations) {
            names.push_back(animation.name);
        }
    }
    return names;
}

bool Armature::HasAnimation(std::string_view animationName) const {
    return data_ && data_->FindAnimation(animationName) >= 0;
}

const std::string& Armature::defaultAnimationName() const {
    static const std::string none;
    return data_ ? data_->defaultAnimation : none;
}

std::shared_ptr<ArmatureAnimationState> Armature::Play(const std::string& animationName,
                                                       int times) {
    // The name and the count are checked before the running animation is touched, so a refused
    // call leaves it playing.
    int index = data_ ? data_->FindAnimation(animationName) : -1;
    if (index < 0) {
        Log::Error("Armature " + Label() + ": no animation \"" + animationName + "\" to play");
        return nullptr;
    }
    if (times < 0) {
        Log::Error("Armature " + Label() + ": \"" + animationName + "\" cannot play " +
                   std::to_string(times) + " times; 0 plays it endlessly");
        return nullptr;
    }
    if (state_) {
        // Whoever still holds the old state sees it stop playing without being completed.
        state_->Stop();
    }
    const ArmatureAnimationData& animation = data_->animations[static_cast<size_t>(index)];
    state_ = std::make_shared<ArmatureAnimationState>(animationName, index, animation.duration,
                                                      times, Time::frameCount());
    // Shows the first pose at once, since Update skips the frame in which the animation was
    // started.
    ApplyPose(&animation, 0);
    return state_;
}

void Armature::StopAll() {
    if (state_) {
        state_->Stop();
    }
}

void Armature::Reset() {
    StopAll();
    state_.reset();
    if (data_) {
        ApplyPose(nullptr, 0);
    }
}

GameObject* Armature::boneObject(std::string_view boneName) const {
    int index = data_ ? data_->FindBone(boneName) : -1;
    // Null both for an unknown name and when the reference no longer gives an object.
    RectTransform* bone = index < 0 ? nullptr : bones_[static_cast<size_t>(index)].Get();
    return bone ? bone->gameObject() : nullptr;
}

Image* Armature::slotImage(std::string_view slotName) const {
    int index = data_ ? data_->FindSlot(slotName) : -1;
    return index < 0 ? nullptr : slots_[static_cast<size_t>(index)].Get();
}

void Armature::Update() {
    // An animation started during this frame starts moving with the next one, whichever
    // component started it and whenever this Update runs.
    if (!data_ || !state_ || !state_->isPlaying() || state_->startFrame_ == Time::frameCount()) {
        return;
    }
    // On the step that completes the animation, currentTime gives the duration, so the last pose
    // is applied once more here; later calls return early and leave it standing. With a time scale
    // of 0 the playhead stays put.
    state_->Advance(static_cast<double>(Time::deltaTime()) * timeScale_);
    ApplyPose(&data_->animations[static_cast<size_t>(state_->animationIndex_)],
              state_->currentTime());
}

void Armature::OnDestroy() {
    // Whoever waits on the state must not wait for an armature that is gone.
    StopAll();
}

void Armature::Clear() {
    StopAll();
    state_.reset();
    // Only top bones and slots are listed in built_, as the other bones hang below a top bone.
    // Each object is deactivated first, so that it stops showing whenever Destroy takes effect.
    for (const Ref<GameObject>& object : built_) {
        if (GameObject* built = object.Get()) {
            built->SetActive(false);
            Object::Destroy(built);
        }
    }
    built_.clear();
    bones_.clear();
    slots_.clear();
    sprites_.clear();
    shownSprite_.clear();
}

bool Armature::Build(const SpriteResolver& resolver) {
    RectTransform* root = RectOf(gameObject());
    if (!root) {
        Log::Error("Armature " + Label() +
                   ": needs a RectTransform; create its object with "
                   "GameObject::Create<RectTransform>");
        return false;
    }
    // A missing sprite is stored as null under its name, so PoseSlots finds it like the others and
    // the error is logged once here, however many slots use it.
    for (const std::string& spriteName : data_->sprites) {
        std::shared_ptr<Sprite> sprite = resolver ? resolver(spriteName) : nullptr;
        if (!sprite) {
            Log::Error("Armature " + data_->fileName + ": missing sprite \"" + spriteName + "\"");
        }
        sprites_[spriteName] = std::move(sprite);
    }
    bones_.resize(data_->bones.size());
    // boneOrder puts parents first, so the parent's object exists when its child is created. A top
    // bone is anchored at the root's pivot, which makes that the armature's origin; the other
    // bones have a parent of zero size, where the choice of anchor makes no difference.
    for (int index : data_->boneOrder) {
        const ArmatureBoneData& bone = data_->bones[static_cast<size_t>(index)];
        bool top = bone.parent < 0;
        GameObject* parent =
            top ? gameObject() : bones_[static_cast<size_t>(bone.parent)]->gameObject();
        RectTransform* rect = CreatePart(bone.name, parent, top ? root->pivot() : Vector2{});
        bones_[static_cast<size_t>(index)] = rect;
        if (top) {
            built_.emplace_back(rect->gameObject());
        }
    }
    // Slots are made directly under the armature, after the bones and in data order, so that their
    // order as siblings is the drawing order whatever bones they follow. The price is that
    // PoseSlots must copy each bone's placement to them.
    for (const ArmatureSlotData& slot : data_->slots) {
        RectTransform* rect = CreatePart(slot.name, gameObject(), root->pivot());
        rect->SetPivot(slot.pivot);
        GameObject* object = rect->gameObject();
        // Inactive while the image is added and set up, so that it becomes active with its raycast
        // flag and fixed size already in place.
        object->SetActive(false);
        auto* image = object->AddComponent<Image>();
        image->SetRaycastTarget(false);
        if (slot.size) {
            rect->SetSizeDelta(*slot.size);
        }
        object->SetActive(true);
        slots_.emplace_back(image);
        built_.emplace_back(object);
    }
    // Null differs from the address of any name, so the first ApplyPose sets the sprite of every
    // slot, even of those with an empty name.
    shownSprite_.assign(data_->slots.size(), nullptr);
    ApplyPose(nullptr, 0);
    return true;
}

// Starts from the setup pose each time, so nothing builds up between frames. Positions and
// rotations of a timeline are added and scales multiplied: a setup rotation of 30 with an offset
// of 15 gives 45, and a setup scale of 2 with an offset of 0.5 gives 1.
void Armature::ApplyPose(const ArmatureAnimationData* animation, float time) {
    const size_t boneCount = data_->bones.size();
    pose_.resize(boneCount);
    for (size_t i = 0; i < boneCount; ++i) {
        pose_[i] = data_->bones[i].setup;
    }
    if (animation) {
        for (const ArmatureBoneTimeline& timeline : animation->bones) {
            ArmatureTransform offset = timeline.Sample(time);
            ArmatureTransform& p = pose_[static_cast<size_t>(timeline.bone)];
            p.x += offset.x;
            p.y += offset.y;
            p.rotation += offset.rotation;
            p.scaleX *= offset.scaleX;
            p.scaleY *= offset.scaleY;
        }
    }

    PlaceBones();
    PoseSlots(animation, time);
}

// Computes each bone's matrix as its parent's matrix times its own, relying on boneOrder to have
// the parent's ready. With a parent at (10, 0) turned by 90 degrees and a child at local (5, 0),
// the child lands at (10, 5). The matrix is worked out even when the bone's object is gone, so
// slots and child bones keep their places.
void Armature::PlaceBones() {
    placement_.resize(pose_.size());
    for (int index : data_->boneOrder) {
        const auto i = static_cast<size_t>(index);
        const ArmatureTransform& p = pose_[i];
        if (RectTransform* bone = bones_[i].Get()) {
            bone->SetLocalPosition({p.x, p.y, 0});
            bone->SetLocalRotation(p.rotation);
            bone->SetLocalScale({p.scaleX, p.scaleY, 1});
        }
        float radians = p.rotation / kDegrees;
        float cos = std::cos(radians);
        float sin = std::sin(radians);
        Matrix local{cos * p.scaleX, sin * p.scaleX, -sin * p.scaleY, cos * p.scaleY, p.x, p.y};
        int parent = data_->bones[i].parent;
        if (parent < 0) {
            placement_[i] = local;
            continue;
        }
        const Matrix& m = placement_[static_cast<size_t>(parent)];
        placement_[i] = {
            m.a * local.a + m.c * local.b,          m.b * local.a + m.d * local.b,
            m.a * local.c + m.c * local.d,          m.b * local.c + m.d * local.d,
            m.a * local.tx + m.c * local.ty + m.tx, m.b * local.tx + m.d * local.ty + m.ty};
    }
}

// Collects alpha and sprite name per slot from the setup, lets the timelines change them, then
// writes them to the images. Needs placement_ from PlaceBones for the same pose.
void Armature::PoseSlots(const ArmatureAnimationData* animation, float time) {
    const size_t slotCount = data_->slots.size();
    slotAlpha_.resize(slotCount);
    slotSprite_.resize(slotCount);
    for (size_t i = 0; i < slotCount; ++i) {
        slotAlpha_[i] = data_->slots[i].alpha;
        slotSprite_[i] = &data_->slots[i].sprite;
    }
    if (animation) {
        for (const ArmatureSlotTimeline& timeline : animation->slots) {
            const auto i = static_cast<size_t>(timeline.slot);
            slotAlpha_[i] *= timeline.SampleAlpha(time);
            // Null means the timeline names no sprite at this time, and the slot keeps its setup
            // sprite.
            if (const std::string* sprite = timeline.SpriteAt(time)) {
                slotSprite_[i] = sprite;
            }
        }
    }

    for (size_t i = 0; i < slotCount; ++i) {
        Image* image = slots_[i].Get();
        if (!image) {
            continue;
        }
        const ArmatureSlotData& slot = data_->slots[i];
        // A transform has no shear: under a rotated bone with unequal scales the slot keeps
        // the bone's rotation and scales only.
        const Matrix& m = placement_[static_cast<size_t>(slot.bone)];
        // The determinant keeps a mirroring that the lengths alone would lose. A bone scaled (-1,
        // 1) without rotation has a = -1 and d = 1, which gives scaleX 1, scaleY -1 and half a
        // turn: the same mirror image. With scaleX 0 the angle is undefined and the division
        // impossible, so rotation becomes 0 and scaleY a plain length.
        float scaleX = std::hypot(m.a, m.b);
        float scaleY = scaleX == 0 ? std::hypot(m.c, m.d) : (m.a * m.d - m.b * m.c) / scaleX;
        Transform& transform = image->transform();
        transform.SetLocalPosition({m.tx, m.ty, 0});
        transform.SetLocalRotation(scaleX == 0 ? 0 : std::atan2(m.b, m.a) * kDegrees);
        transform.SetLocalScale({scaleX, scaleY, 1});

        Color color = image->color();
        // Changes the alpha alone, so a tint set on the image from elsewhere survives.
        if (color.a != slotAlpha_[i]) {
            color.a = slotAlpha_[i];
            image->SetColor(color);
        }
        // Compares addresses, not texts. They point to strings held by the armature's data, so the
        // data must not be replaced without clearing shownSprite_, as Clear does.
        if (slotSprite_[i] == shownSprite_[i]) {
            continue;
        }
        shownSprite_[i] = slotSprite_[i];
        std::shared_ptr<Sprite> sprite;
        if (!slotSprite_[i]->empty()) {
            sprite = sprites_[*slotSprite_[i]];
        }
        // Without a fixed size the rectangle follows the sprite's pixel size at every change of
        // sprite. The cast holds because CreatePart gave the slot a RectTransform.
        if (!slot.size) {
            auto* rect = static_cast<RectTransform*>(&image->transform());
            rect->SetSizeDelta(sprite ? Vector2{static_cast<float>(sprite->rect().width),
                                                static_cast<float>(sprite->rect().height)}
                                      : Vector2{});
        }
        image->SetSprite(std::move(sprite));
    }
}

}  // namespace engine
