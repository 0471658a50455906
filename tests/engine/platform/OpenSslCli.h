// The openssl command-line tool as an independent reference for tests: AES-CBC known answers
// and decryption of what the game sent. Runs it with an argument vector, never a shell.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/TempFolder.h"

extern char** environ;

namespace engine::testing {

/// Lower-case hex of `bytes`, as openssl's -K and -iv take them.
inline std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xf]);
    }
    return text;
}

inline std::string Hex(std::string_view bytes) {
    return Hex(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size()));
}

/// Runs "openssl <arguments> -in <input file> -out <output file>" and returns the output
/// file's content; nullopt when the tool is missing or reports a failure.
inline std::optional<std::string> RunOpenSsl(const std::vector<std::string>& arguments,
                                             const std::string& input) {
    TempFolder folder;
    const std::string in = (folder / "in").string();
    const std::string out = (folder / "out").string();
    WriteRaw(in, input);
    std::vector<std::string> all = {"openssl"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.insert(all.end(), {"-in", in, "-out", out});
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "openssl", nullptr, nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return ReadRaw(out);
}

/// `openssl enc -<cipher> -K key -iv iv -base64 -A` of `plaintext`: one line of Base64.
inline std::optional<std::string> OpenSslEncryptToBase64(std::string_view cipher,
                                                         const std::string& keyHex,
                                                         const std::string& ivHex,
                                                         const std::string& plaintext) {
    auto text = RunOpenSsl(
        {"enc", "-" + std::string(cipher), "-K", keyHex, "-iv", ivHex, "-base64", "-A"}, plaintext);
    while (text && !text->empty() && (text->back() == '\n' || text->back() == '\r')) {
        text->pop_back();
    }
    return text;
}

/// `openssl enc -d -<cipher> -K key -iv iv -base64 -A` of `base64`: the plaintext.
inline std::optional<std::string> OpenSslDecryptFromBase64(std::string_view cipher,
                                                           const std::string& keyHex,
                                                           const std::string& ivHex,
                                                           const std::string& base64) {
    return RunOpenSsl(
        {"enc", "-d", "-" + std::string(cipher), "-K", keyHex, "-iv", ivHex, "-base64", "-A"},
        base64);
}

}  // namespace engine::testing
