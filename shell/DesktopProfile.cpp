#include "shell/DesktopProfile.h"

#include "profile/BuiltinProfiles.h"

namespace quillane {

namespace {

// The first built-in profile is format 3, which the desktop draws as it always has.
Profile DefaultProfile() {
    const NamedProfile named = ReadNamedProfile(kDefaultProfileName);
    return *named.reading.profile;
}

}  // namespace

DesktopProfile::DesktopProfile() : profile(DefaultProfile()) {}
DesktopProfile::~DesktopProfile() = default;

}  // namespace quillane
