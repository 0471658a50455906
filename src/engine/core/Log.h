// One-line log messages of the engine and the game, with a replaceable sink for tests and tools.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes one line to the current sink (standard error by default).
    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Replaces the sink; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
    /// Messages below this level are dropped (default Info; Debug shows everything).
    static void SetMinimumLevel(LogLevel level);
};

/// Collects every log line while it lives (tests assert on messages through it).
class ScopedLogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    [[nodiscard]] const std::vector<Line>& Lines() const { return _lines; }
    /// True when some line contains `fragment`.
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    /// Every line joined with newlines, for failure messages.
    [[nodiscard]] std::string Text() const;

  private:
    std::vector<Line> _lines;
    Log::Sink _previous;
};

}  // namespace engine
