// What the platform says about the device: a stable identifier of this installation, the
// machine's model name and the system language.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DeviceInfo {
  public:
    /// Name of the identifier's file in the data folder.
    static constexpr const char* kIdentifierFileName = "device-id";

    /// A stable identifier of this installation: 32 lower-case hex digits drawn once from the
    /// system's random source and kept in "device-id" in the data folder in use. A missing or
    /// damaged file is replaced by a new identifier (the damaged one is kept aside). Empty
    /// (logged) when there is no data folder or the file cannot be written. Never logged: it
    /// identifies the player.
    [[nodiscard]] static std::string UniqueIdentifier();
    /// The same for the data folder `folder`.
    [[nodiscard]] static std::string UniqueIdentifier(const std::filesystem::path& folder);

    /// The machine's model as the firmware names it ("ThinkPad X1 Carbon"), else the
    /// system's name and hardware ("Linux x86_64").
    [[nodiscard]] static std::string ModelName();

    /// The English name of the system language ("English", "Korean"), from the first of the
    /// environment's LC_ALL, LC_MESSAGES and LANG that is set and not empty; "Unknown" when
    /// none is, for the C/POSIX locale and for a language this list does not name.
    [[nodiscard]] static std::string SystemLanguage();
    /// The English name of the language of a locale name such as "ko_KR.UTF-8" or "pt-BR".
    [[nodiscard]] static std::string LanguageFromLocale(std::string_view locale);
};

}  // namespace engine
