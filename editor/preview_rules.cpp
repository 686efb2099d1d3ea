#include "editor/preview_rules.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<double, PreviewRules::Zoom::LargestStep + 1> ZoomFactors = {0.75, 0.9, 1.0,
                                                                                 1.25, 1.5};

} // namespace

namespace PreviewRules {

bool viewSourceEnabled(const QUrl &shown, const QString &previewFile)
{
    const QUrl page = shown.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery);
    return page != QUrl::fromLocalFile(previewFile);
}

QUrl addressToUrl(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url = QUrl::fromUserInput(text);
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    // "http://" alone, the address box's first item, names no page.
    if ((url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        url.host().isEmpty())
        return {};
    return url;
}

QString addressText(const QUrl &url)
{
    return url.toString();
}

namespace Zoom {

double factorForStep(int step)
{
    if (step < SmallestStep)
        step = SmallestStep;
    if (step > LargestStep)
        step = LargestStep;
    return ZoomFactors[size_t(step)];
}

int stepForFactor(double factor)
{
    int best = MediumStep;
    double bestDistance = std::abs(factor - ZoomFactors[size_t(best)]);
    for (int s = SmallestStep; s <= LargestStep; ++s) {
        const double d = std::abs(factor - ZoomFactors[size_t(s)]);
        if (d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

int nextStep(int current, int smallest, int largest)
{
    const int next = current + 1;
    return next > largest || next < smallest ? smallest : next;
}

} // namespace Zoom

} // namespace PreviewRules
