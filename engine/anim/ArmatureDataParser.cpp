/*
 * Reads an armature's JSON into ArmatureData and checks it, so that the indices and key times that
 * playback relies on hold. Read parses the text and runs a Reader over it; the helpers above the
 * Reader check single values and throw a Failure at the first fault, which Read turns into the
 * reason. The Reader goes through sprites, bones, slots and animations in that order, because each
 * part refers by name to those before it. Names become indices through maps filled along the way.
 */
#include "engine/anim/ArmatureDataParser.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace engine {
namespace {

using Json = nlohmann::json;

// Unwinds the reading to Read, which turns it into the reason.
struct Failure {
    std::string reason;
};

// Being marked as not returning lets Ease end with a call to it instead of a return value.
[[noreturn]] void Fail(std::string reason) {
    throw Failure{std::move(reason)};
}

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Hands back the same value, so that a check can stand where the object is first used. The
// reference is good for as long as the parsed document.
const Json& AsObject(const Json& value, const std::string& where) {
    if (!value.is_object()) {
        Fail(where + " must be a JSON object");
    }
    return value;
}

// A misspelt key would otherwise be dropped without a word.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
               const std::string& where) {
    for (auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            Fail(where + " has an unknown key " + Quote(key));
        }
    }
}

// A key that is absent, not a string or empty fails with the same reason, so callers can rely on a
// non-empty name.
std::string Name(const Json& object, const char* key, const std::string& where) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string() ||
        found->get_ref<const std::string&>().empty()) {
        Fail(where + " needs " + Quote(key) + " as a non-empty string");
    }
    return found->get<std::string>();
}

// An empty result means that the key is absent, since a key present with an empty string fails in
// Name. ReadBones relies on this to tell bones without a parent.
std::string OptionalName(const Json& object, const char* key, const std::string& where) {
    return object.contains(key) ? Name(object, key, where) : std::string();
}

float ToFloat(const Json& value, const std::string& what) {
    // The range is checked as a double, before narrowing: 1e39 is finite as a double but does not
    // fit a float.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        std::fabs(value.get<double>()) > FLT_MAX) {
        Fail(what + " must be a finite number");
    }
    return value.get<float>();
}

// The fallback stands in for an absent key only; a value of the wrong type fails.
float Number(const Json& object, const char* key, float fallback, const std::string& where) {
    auto found = object.find(key);
    return found == object.end() ? fallback : ToFloat(*found, where + " " + Quote(key));
}

float Alpha(const Json& object, const std::string& where) {
    // The default of 1 is neutral for keys, whose alpha is multiplied with the slot's.
    float alpha = Number(object, "alpha", 1, where);
    if (alpha < 0 || alpha > 1) {
        Fail(where + " needs \"alpha\" between 0 and 1");
    }
    return alpha;
}

Vector2 Pair(const Json& value, const std::string& what) {
    if (!value.is_array() || value.size() != 2) {
        Fail(what + " must be a list of two numbers");
    }
    return {ToFloat(value[0], what), ToFloat(value[1], what)};
}

const Json& List(const Json& object, const char* key, const std::string& where) {
    // Static, so that the reference returned for an absent list stays valid after the call.
    // Callers that need the list to be there must check for that themselves.
    static const Json empty = Json::array();
    auto found = object.find(key);
    if (found == object.end()) {
        return empty;
    }
    if (!found->is_array()) {
        Fail(where + " needs " + Quote(key) + " as a list");
    }
    return *found;
}

ArmatureEase Ease(const Json& object, const std::string& where) {
    auto found = object.find("ease");
    if (found == object.end()) {
        return ArmatureEase::LINEAR;
    }
    // A value that is not a string equals none of these names and ends in the failure below, where
    // dump prints it as it stands in the JSON.
    if (*found == "linear") {
        return ArmatureEase::LINEAR;
    }
    if (*found == "step") {
        return ArmatureEase::STEP;
    }
    if (*found == "easeInOut") {
        return ArmatureEase::EASE_IN_OUT;
    }
    Fail(where + " has an unknown ease " + found->dump());
}

// The where text goes directly in front, so it must bring its own trailing space: 'animation "run"
// has a ' leads to 'animation "run" has a duplicate timeline for bone "arm"'.
void AddUnique(std::unordered_set<std::string>& names, const std::string& name,
               const std::string& kind, const std::string& where = "") {
    if (!names.insert(name).second) {
        Fail(where + "duplicate " + kind + " " + Quote(name));
    }
}

// Fills the data it was given in place while it checks, so after a Failure the data is partly
// filled and must be thrown away. The sections are appended to, which is why a Reader expects
// empty data and serves for one document.
class Reader {
public:
    explicit Reader(ArmatureData& data) : data_(data) {}

    void Read(const Json& root) {
        AsObject(root, "the file");
        CheckKeys(root, {"name", "sprites", "bones", "slots", "animations", "defaultAnimation"},
                  "the file");
        if (root.contains("name")) {
            data_.name = Name(root, "name", "the file");
        }
        for (const Json& sprite : List(root, "sprites", "the file")) {
            if (!sprite.is_string() || sprite.get_ref<const std::string&>().empty()) {
                Fail("\"sprites\" must hold non-empty strings");
            }
            AddUnique(sprites_, sprite.get<std::string>(), "sprite");
            data_.sprites.push_back(sprite.get<std::string>());
        }
        // List would take missing bones for an empty list, so their presence is checked first; an
        // empty list that is written out is accepted.
        if (!root.contains("bones")) {
            Fail("the file needs \"bones\"");
        }
        ReadBones(List(root, "bones", "the file"));
        for (const Json& slot : List(root, "slots", "the file")) {
            ReadSlot(slot);
        }
        std::unordered_set<std::string> animationNames;
        for (const Json& animation : List(root, "animations", "the file")) {
            ReadAnimation(animation);
            // ReadAnimation has just appended the animation, so the last entry is the one to
            // check. A fault inside an animation is therefore reported before its name is found to
            // be a duplicate.
            AddUnique(animationNames, data_.animations.back().name, "animation");
        }
        // The first animation is the default unless the file names another, which must be among
        // those just read.
        data_.defaultAnimation = data_.animations.empty() ? "" : data_.animations.front().name;
        if (root.contains("defaultAnimation")) {
            data_.defaultAnimation = Name(root, "defaultAnimation", "the file");
            if (data_.FindAnimation(data_.defaultAnimation) < 0) {
                Fail("\"defaultAnimation\" names a missing animation " +
                     Quote(data_.defaultAnimation));
            }
        }
    }

private:
    // Works in two passes: the first reads the bones and notes the parents' names, the second
    // turns the names into indices. A bone may therefore be listed before its parent; OrderBones
    // then finds an order that puts parents first.
    void ReadBones(const Json& list) {
        std::vector<std::string> parents;
        for (const Json& item : list) {
            const Json& bone = AsObject(item, "every bone");
            // Worked out before the name is checked, so that a fault in any other key can already
            // say which bone it is in.
            std::string where = bone.contains("name") && bone["name"].is_string()
                                    ? "bone " + Quote(bone["name"].get<std::string>())
                                    : "a bone";
            CheckKeys(bone, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, where);
            ArmatureBoneData data;
            data.name = Name(bone, "name", where);
            // The current size is the index the bone gets when it is appended below.
            AddIndex(boneIndex_, data.name, "bone", data_.bones.size());
            data.setup = {Number(bone, "x", 0, where), Number(bone, "y", 0, where),
                          Number(bone, "rotation", 0, where), Number(bone, "scaleX", 1, where),
                          Number(bone, "scaleY", 1, where)};
            parents.push_back(OptionalName(bone, "parent", where));
            data_.bones.push_back(std::move(data));
        }
        for (size_t i = 0; i < parents.size(); ++i) {
            if (parents[i].empty()) {
                continue;
            }
            data_.bones[i].parent = IndexOf(boneIndex_, parents[i]);
            if (data_.bones[i].parent < 0) {
                Fail("bone " + Quote(data_.bones[i].name) + " names a missing parent " +
                     Quote(parents[i]));
            }
        }
        OrderBones();
    }

    // Walks up from every bone to a bone already placed, then places the walked path from the
    // top down; a walk that meets itself is a cycle. No recursion, so that a long chain in a
    // bad file cannot exhaust the stack.
    void OrderBones() {
        // ON_PATH marks bones of the walk in progress and PLACED those already in boneOrder. Each
        // walk places its whole path before the next begins, so meeting ON_PATH means that this
        // very walk has come round. Every bone is walked once, which keeps long chains cheap.
        enum class Mark { NONE, ON_PATH, PLACED };
        std::vector<Mark> marks(data_.bones.size(), Mark::NONE);
        std::vector<int> depth(data_.bones.size(), 0);
        std::vector<int> path;
        for (size_t start = 0; start < data_.bones.size(); ++start) {
            path.clear();
            int bone = static_cast<int>(start);
            // Ends above a top bone, at a placed bone or at a bone of this path. If bone 0 has
            // parent 1, 1 has parent 2 and 2 has none, the first walk collects 0, 1, 2 and places
            // 2, 1, 0; the walks from 1 and 2 then find nothing to do.
            while (bone >= 0 && marks[static_cast<size_t>(bone)] == Mark::NONE) {
                marks[static_cast<size_t>(bone)] = Mark::ON_PATH;
                path.push_back(bone);
                bone = data_.bones[static_cast<size_t>(bone)].parent;
            }
            if (bone >= 0 && marks[static_cast<size_t>(bone)] == Mark::ON_PATH) {
                Fail("bone " + Quote(data_.bones[static_cast<size_t>(bone)].name) +
                     " is its own ancestor");
            }
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                auto index = static_cast<size_t>(*it);
                int parent = data_.bones[index].parent;
                // The parent is placed by now, either earlier on this path or by a previous walk,
                // so its depth is known. A top bone has depth 1, and a chain of exactly
                // kMaxBoneDepth bones is still accepted.
                depth[index] = parent < 0 ? 1 : depth[static_cast<size_t>(parent)] + 1;
                if (depth[index] > ArmatureDataParser::kMaxBoneDepth) {
                    Fail("bone " + Quote(data_.bones[index].name) + " is nested deeper than " +
                         std::to_string(ArmatureDataParser::kMaxBoneDepth) + " bones");
                }
                marks[index] = Mark::PLACED;
                data_.boneOrder.push_back(*it);
            }
        }
    }

    void CheckSprite(const std::string& sprite, const std::string& where) {
        // An empty name stands for no sprite and passes.
        if (!sprite.empty() && !sprites_.contains(sprite)) {
            Fail(where + " names a missing sprite " + Quote(sprite));
        }
    }

    void ReadSlot(const Json& item) {
        const Json& slot = AsObject(item, "every slot");
        std::string where = slot.contains("name") && slot["name"].is_string()
                                ? "slot " + Quote(slot["name"].get<std::string>())
                                : "a slot";
        CheckKeys(slot, {"name", "bone", "sprite", "pivot", "size", "alpha"}, where);
        ArmatureSlotData data;
        data.name = Name(slot, "name", where);
        AddIndex(slotIndex_, data.name, "slot", data_.slots.size());
        std::string bone = Name(slot, "bone", where);
        // Bones are complete by the time slots are read, so a name not found here is an error and
        // not a forward reference.
        data.bone = IndexOf(boneIndex_, bone);
        if (data.bone < 0) {
            Fail(where + " names a missing bone " + Quote(bone));
        }
        data.sprite = OptionalName(slot, "sprite", where);
        CheckSprite(data.sprite, where);
        if (slot.contains("pivot")) {
            data.pivot = Pair(slot["pivot"], where + " \"pivot\"");
        }
        if (slot.contains("size")) {
            data.size = Pair(slot["size"], where + " \"size\"");
            // Zero is allowed, and a size that is left out stays unset, so that the armature uses
            // the sprite's own.
            if (data.size->x < 0 || data.size->y < 0) {
                Fail(where + " needs a \"size\" that is not negative");
            }
        }
        data.alpha = Alpha(slot, where);
        data_.slots.push_back(std::move(data));
    }

    void ReadAnimation(const Json& item) {
        const Json& animation = AsObject(item, "every animation");
        std::string where = animation.contains("name") && animation["name"].is_string()
                                ? "animation " + Quote(animation["name"].get<std::string>())
                                : "an animation";
        CheckKeys(animation, {"name", "duration", "bones", "slots"}, where);
        ArmatureAnimationData data;
        data.name = Name(animation, "name", where);
        // Checked separately so that a missing duration is reported as such and not as one that is
        // not above 0.
        if (!animation.contains("duration")) {
            Fail(where + " needs \"duration\"");
        }
        data.duration = Number(animation, "duration", 0, where);
        // Playback divides by the duration to count repetitions, so zero must not get through.
        if (data.duration <= 0) {
            Fail(where + " needs a \"duration\" above 0");
        }
        std::unordered_set<std::string> bones;
        for (const Json& timeline : List(animation, "bones", where)) {
            const Json& object = AsObject(timeline, where + " bone timeline");
            CheckKeys(object, {"bone", "keys"}, where + " bone timeline");
            std::string bone = Name(object, "bone", where + " bone timeline");
            // One timeline per bone, because the armature applies each timeline it finds and the
            // offsets of two would add up.
            AddUnique(bones, bone, "timeline for bone", where + " has a ");
            ArmatureBoneTimeline read;
            read.bone = IndexOf(boneIndex_, bone);
            if (read.bone < 0) {
                Fail(where + " names a missing bone " + Quote(bone));
            }
            ReadKeys(
                object, data.duration, where + " bone " + Quote(bone), read.keys,
                [](const Json& key, const std::string& at, ArmatureBoneKey& out) {
                    CheckKeys(key, {"time", "x", "y", "rotation", "scaleX", "scaleY", "ease"}, at);
                    // What a key leaves out is neutral, 0 for the offsets that are added and 1 for
                    // the scales that are multiplied. A key without "x" thus means the setup
                    // position, not the value of the key before it.
                    out.offset = {Number(key, "x", 0, at), Number(key, "y", 0, at),
                                  Number(key, "rotation", 0, at), Number(key, "scaleX", 1, at),
                                  Number(key, "scaleY", 1, at)};
                });
            data.bones.push_back(std::move(read));
        }
        std::unordered_set<std::string> slots;
        for (const Json& timeline : List(animation, "slots", where)) {
            const Json& object = AsObject(timeline, where + " slot timeline");
            CheckKeys(object, {"slot", "keys"}, where + " slot timeline");
            std::string slot = Name(object, "slot", where + " slot timeline");
            AddUnique(slots, slot, "timeline for slot", where + " has a ");
            ArmatureSlotTimeline read;
            read.slot = IndexOf(slotIndex_, slot);
            if (read.slot < 0) {
                Fail(where + " names a missing slot " + Quote(slot));
            }
            ReadKeys(object, data.duration, where + " slot " + Quote(slot), read.keys,
                     [this](const Json& key, const std::string& at, ArmatureSlotKey& out) {
                         CheckKeys(key, {"time", "alpha", "sprite", "ease"}, at);
                         out.alpha = Alpha(key, at);
                         // Stays empty when the key names no sprite.
                         out.sprite = OptionalName(key, "sprite", at);
                         CheckSprite(out.sprite, at);
                     });
            data.slots.push_back(std::move(read));
        }
        data_.animations.push_back(std::move(data));
    }

    // The common part of both kinds of key: the time, in order and inside the animation, and
    // the ease; readValues reads the rest.
    template <class Key, class ReadValues>
    static void ReadKeys(const Json& timeline, float duration, const std::string& where,
                         std::vector<Key>& keys, ReadValues readValues) {
        // An absent list comes back empty, so a timeline without "keys" and one with an empty list
        // fail alike.
        const Json& list = List(timeline, "keys", where);
        if (list.empty()) {
            Fail(where + " needs at least one key");
        }
        for (const Json& item : list) {
            // Counted from 1: the number of keys read so far, plus one for this key.
            std::string at = where + " key " + std::to_string(keys.size() + 1);
            const Json& key = AsObject(item, at);
            Key read;
            if (!key.contains("time")) {
                Fail(at + " needs \"time\"");
            }
            read.time = Number(key, "time", 0, at);
            // Both ends belong to the animation: with a duration of 2, keys at 0 and at 2 are
            // accepted.
            if (read.time < 0 || read.time > duration) {
                Fail(at + " has a time outside the animation");
            }
            // Times must rise strictly, so two neighbouring keys are always some time apart.
            if (!keys.empty() && read.time <= keys.back().time) {
                Fail(at + " is not later than the key before it");
            }
            read.ease = Ease(key, at);
            // The unknown keys are looked for in here, because the allowed names differ between
            // bones and slots; a bad time or ease is therefore reported first.
            readValues(key, at, read);
            keys.push_back(std::move(read));
        }
    }

    static void AddIndex(std::unordered_map<std::string, int>& index, const std::string& name,
                         const std::string& kind, size_t position) {
        // emplace leaves an existing entry alone and reports it, which is how a second use of a
        // name shows.
        if (!index.emplace(name, static_cast<int>(position)).second) {
            Fail("duplicate " + kind + " " + Quote(name));
        }
    }

    // -1 for an unknown name, which each caller turns into a failure with its own wording before
    // the index is used.
    static int IndexOf(const std::unordered_map<std::string, int>& index, const std::string& name) {
        auto found = index.find(name);
        return found == index.end() ? -1 : found->second;
    }

    ArmatureData& data_;
    // Names declared in "sprites", filled before any slot or key is checked against them.
    std::unordered_set<std::string> sprites_;
    std::unordered_map<std::string, int> boneIndex_;
    std::unordered_map<std::string, int> slotIndex_;
};

}  // namespace

bool ArmatureDataParser::Read(std::string_view json, ArmatureData& data, std::string& reason) {
    // Without a callback and with exceptions turned off, malformed text gives a discarded value
    // instead of a throw, so the try below has to deal with Failure alone.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        reason = "not valid JSON";
        return false;
    }
    try {
        Reader(data).Read(root);
    } catch (const Failure& failure) {
        // The data keeps whatever was read up to the fault, so a caller must not use it after
        // false.
        reason = failure.reason;
        return false;
    }
    return true;
}

}  // namespace engine
