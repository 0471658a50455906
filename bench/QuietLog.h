// Silences the log while a benchmark runs: missing sounds and similar content notes would flood
// the figures' output.
#pragma once

#include <string_view>

#include "engine/core/Log.h"

class QuietLog {
  public:
    QuietLog() : _previous(engine::Log::SetSink([](engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { engine::Log::SetSink(_previous); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    engine::Log::Sink _previous;
};
