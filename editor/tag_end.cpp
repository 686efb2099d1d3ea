#include "editor/tag_end.h"

namespace TagEnd {

qsizetype find(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    bool valueNext = false; // after "=": a quote here opens a value
    for (qsizetype i = qMax<qsizetype>(0, from); i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'>')
            return i;
        if (c == u'=') {
            valueNext = true;
            continue;
        }
        if (c.isSpace())
            continue;
        if (valueNext && (c == u'"' || c == u'\'')) {
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0)
                return -1;
            i = close;
        }
        valueNext = false;
    }
    return -1;
}

} // namespace TagEnd
