/*
 * Writes a number to its labels, either at once or through a routine that recomputes it each frame
 * from real time. InterpolateValue and the routine share cr and m_value.
 */
#include "client/util/u_number.h"

#include "client/util/common_mono.h"
#include "client/util/formatted_string.h"
#include "engine/frame_time.h"
#include "engine/ui/text.h"

namespace ludo {

uNumber::~uNumber() {
  if (cr) CommonMono::Stop(cr);
}

void uNumber::set_value(double v) {
  m_value = v;
  Show(v);
}

void uNumber::InterpolateValue(double val, double from, float duration) {
  // Stored before the routine starts, because its first step runs inside StartRoutine and reads
  // m_value.
  m_value = val;
  if (cr) {
    CommonMono::Stop(cr);
    cr = {};
  }
  CommonMono* host = CommonMono::instance();
  // Without a host no routine can run, so the final value is shown straight away.
  if (host == nullptr) {
    Show(m_value);
    return;
  }
  cr = host->StartRoutine(Count(from, duration), "uNumber");
}

void uNumber::Show(double v) {
  const std::string text =
      displayEmptyIfZero && v == 0
          ? std::string()
          : prefix + FormattedString::FromDouble(v, formatWithCommas, formatWithK) + suffix;
  for (Text* label : textComps) {
    if (label != nullptr) label->text = text;
  }
}

Routine uNumber::Count(double from, float duration) {
  double t = 0;
  double last = Time::realtimeSinceStartup();
  while (t < duration) {
    const double now = Time::realtimeSinceStartup();
    t += now - last;
    last = now;
    // Counting from 0 to 100 over 1 second, t = 0.25 shows 25. The loop condition keeps duration
    // above zero here, so the division is defined.
    Show(from + (m_value - from) * t / duration);
    co_await NextFrame{};
  }
  Show(m_value);
  cr = {};
}

}  // namespace ludo
