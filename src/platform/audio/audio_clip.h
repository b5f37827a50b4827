#pragma once
// A sound asset, referred to by its content name ("audio/win"). Clips are plain values: a
// component holds one as a field, copies of the component copy it, and an unassigned clip has
// an empty name. The sound data itself belongs to the audio backend; the engine only needs the
// name (what to play) and the length (when a voice that does not loop is over).
//
// `length` may be left at 0 when the backend knows it (the device backend has decoded the
// file); see Audio in audio.h for how a voice's length is worked out.
#include <string>

#include "platform/core/type_registry.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds at pitch 1; 0: ask the backend

    bool assigned() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;

    static void describe(TypeInfo<AudioClip>& t) {
        t.name("AudioClip").field("name", &AudioClip::name).field("length", &AudioClip::length);
    }
};

}  // namespace engine
