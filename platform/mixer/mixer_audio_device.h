// The AudioDevice of the desktop (and later Android): SDL_mixer, with the app's clips synthesized
// when the device opens.
//
// Each source owns a group of mixer channels, one per voice. Only one mixer device may exist at a
// time (SDL_mixer's state is global). When no sound hardware can be opened the device says so once
// on the log and carries on silently (IsSilent()).
#pragma once

#include <memory>

#include "platform/audio.h"
#include "platform/debug_log.h"

namespace ludo {

// Opens SDL's audio subsystem and the mixer at 44.1 kHz stereo, and registers every clip of
// SynthesizedClipKeys(). `log` must outlive the device.
std::unique_ptr<AudioDevice> NewMixerAudioDevice(DebugLog& log);

}  // namespace ludo
