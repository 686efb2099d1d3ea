#include "tools/media/avi_playback.h"

#include <algorithm>

namespace Avi {

void FrameSequencer::setFrameCount(int count)
{
    m_count = std::max(count, 0);
    m_active = false;
    m_start = 0;
    m_stop = clamp(m_count - 1);
    m_current = 0;
}

int FrameSequencer::clamp(int frame) const
{
    return std::clamp(frame, 0, std::max(m_count - 1, 0));
}

void FrameSequencer::start(int startFrame, int stopFrame, int repetitions)
{
    m_start = clamp(startFrame);
    m_stop = clamp(stopFrame);
    m_repetitions = std::max(repetitions, 0);
    m_current = m_start;
    m_active = m_count > 0;
}

FrameSequencer::Tick FrameSequencer::tick()
{
    if (!m_active)
        return Tick::Finished;
    Tick result = Tick::Advanced;
    if (m_current >= m_stop) {
        if (m_repetitions > 0 && --m_repetitions == 0) {
            m_active = false;
            return Tick::Finished;
        }
        m_current = m_start - 1;
        result = Tick::Restarted;
    }
    ++m_current;
    return result;
}

QRect frameLayout(QSize control, QSize frame, bool stretch, bool center)
{
    if (stretch)
        return QRect(QPoint(0, 0), control);
    if (center)
        return QRect(
            QPoint((control.width() - frame.width()) / 2, (control.height() - frame.height()) / 2),
            frame);
    return QRect(QPoint(0, 0), frame);
}

std::uint32_t keyOutBottomLeft(std::vector<std::uint32_t> &pixels, int width, int height)
{
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * height)
        return 0;
    const std::uint32_t key = pixels[std::size_t(height - 1) * width] & 0x00ffffffu;
    for (std::uint32_t &p : pixels) {
        if ((p & 0x00ffffffu) == key)
            p = 0;
    }
    return key;
}

} // namespace Avi
