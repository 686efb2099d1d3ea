#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

// The rules of the AVI player that need no window: which frame a tick shows,
// where a frame is drawn, and which pixels the transparent mode keys out.
namespace Avi {

// Plays a range of frames a number of times (0 = endlessly), one frame a tick.
class FrameSequencer
{
public:
    enum class Tick
    {
        Advanced,  // the next frame is current
        Restarted, // the range began again: the sound restarts with it
        Finished,  // the last repetition ended; the player stops
    };

    void setFrameCount(int count);
    int frameCount() const { return m_count; }
    int clamp(int frame) const;

    void start(int startFrame, int stopFrame, int repetitions);
    void stop() { m_active = false; }
    Tick tick();
    // Seeking: the frame is clamped to the clip; nothing else changes.
    void setCurrent(int frame) { m_current = clamp(frame); }

    bool active() const { return m_active; }
    int current() const { return m_current; }
    int startFrame() const { return m_start; }
    int stopFrame() const { return m_stop; }
    int repetitionsLeft() const { return m_repetitions; }

private:
    int m_count = 0;
    int m_start = 0;
    int m_stop = 0;
    int m_current = 0;
    int m_repetitions = 0;
    bool m_active = false;
};

// Where a frame of frameSize goes in a control of controlSize.
QRect frameLayout(QSize control, QSize frame, bool stretch, bool center);

// Makes every pixel of the colour of the bottom-left pixel fully transparent
// (0xAARRGGBB pixels, width per row). Returns the key colour.
std::uint32_t keyOutBottomLeft(std::vector<std::uint32_t> &pixels, int width, int height);

} // namespace Avi
