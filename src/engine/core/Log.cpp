// Log sink handling and the standard-error writer.
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Sends each message to a replaceable sink or, when none is set, to standard error. The sink and
// minimum level are function-local statics, built on first use, so other files can log during
// their own static initialisation; one mutex guards both. ScopedLogCapture swaps itself in and
// later restores the earlier sink, so nested captures must end in reverse order.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    Sink sink;
    {
        std::lock_guard lock(SinkMutex());
        // The minimum applies only without a sink: at the default Info, a Debug message still
        // reaches an installed sink.
        if (level < MinimumLevel() && !CurrentSink()) {
            return;
        }
        sink = CurrentSink();
    }
    if (sink) {
        // Runs on a copy after the lock is released, so a sink can call SetSink without
        // deadlocking.
        sink(level, message);
        return;
    }
    // The explicit length is needed because a string_view may lack a terminating null.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(SinkMutex());
    MinimumLevel() = level;
}

ScopedLogCapture::ScopedLogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::SetSink(std::move(_previous));
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const Line& line : _lines) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string ScopedLogCapture::Text() const {
    std::string all;
    for (const Line& line : _lines) {
        all += line.text;
        all += '\n';
    }
    return all;
}

}  // namespace engine
