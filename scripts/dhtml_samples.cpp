#include "scripts/dhtml_samples.h"

#include "scripts/dhtml_text.h"

namespace Dhtml {

namespace {

QList<Sample> catalogue(const char *folder,
                        std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QList<Sample> out;
    for (const auto &[caption, file] : rows)
        out.append({QString::fromLatin1(caption),
                    QString::fromLatin1(folder) + '/' + QString::fromLatin1(file)});
    return out;
}

} // namespace

QList<Sample> samples1()
{
    return catalogue("samples1", {{"Blink Table", "blink_table.htm"},
                                  {"Blink Button", "blink_button.htm"},
                                  {"Bookmark", "bookmark.htm"},
                                  {"Calculator", "calculator.htm"},
                                  {"Clock 1", "clock1.htm"},
                                  {"Clock 2", "clock2.htm"},
                                  {"Credit 1", "credit1.htm"},
                                  {"Credit 2", "credit2.htm"},
                                  {"Credit 3", "credit3.htm"},
                                  {"Glow Text", "glow_text.htm"},
                                  {"Highlight Table", "highlight_table.htm"},
                                  {"Link", "link.htm"},
                                  {"Menu", "menu.htm"},
                                  {"Navigation 1", "navigation1.htm"},
                                  {"Navigation 2", "navigation2.htm"},
                                  {"Page Enter 1", "page_enter1.htm"},
                                  {"Page Enter 2", "page_enter2.htm"},
                                  {"Page Enter 3", "page_enter3.htm"},
                                  {"Page Enter 4", "page_enter4.htm"},
                                  {"Page Enter 5", "page_enter5.htm"}});
}

QList<Sample> samples2()
{
    return catalogue("samples2", {{"Pop Out", "pop_out.htm"},
                                  {"Print", "print.htm"},
                                  {"Update Scroll", "update_scroll.htm"},
                                  {"Up Down Text", "up_down_text.htm"},
                                  {"Zoom 1", "zoom1.htm"},
                                  {"Zoom 2", "zoom2.htm"}});
}

QString sampleText(const Sample &sample)
{
    return storedText(sample.file);
}

} // namespace Dhtml
