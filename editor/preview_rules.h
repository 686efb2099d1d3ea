#pragma once

#include <QString>
#include <QUrl>

// Widget-free rules of the preview tab.
namespace PreviewRules {

// "View Source" is useless on the scratch copy of an untitled document: its
// source is the editor itself. A fragment or query (an in-page link) is still
// that copy.
bool viewSourceEnabled(const QUrl &shown, const QString &previewFile);

// What the address box, the open dialog or a fixed address turns into for the
// browser: absolute paths become file URLs, bare host names get a scheme.
// Returns an invalid URL for text that names nothing.
QUrl addressToUrl(const QString &address);

// The address as the address box shows and records it.
QString addressText(const QUrl &url);

// "Font size" steps through a few text sizes, like a browser's View menu.
namespace Zoom {
inline constexpr int SmallestStep = 0;
inline constexpr int LargestStep = 4;
inline constexpr int MediumStep = 2;

double factorForStep(int step);
// The step nearest to a zoom factor (the user may have zoomed by other means).
int stepForFactor(double factor);
// One step up; past the largest it wraps to the smallest.
int nextStep(int current, int smallest = SmallestStep, int largest = LargestStep);
} // namespace Zoom

} // namespace PreviewRules
