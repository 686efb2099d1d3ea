#include "scripts/sample_libraries.h"

#include "scripts/sample_catalogue.h"

namespace Scripts {

namespace {

QList<Sample> flatCatalogue(const QString &folder)
{
    QList<Sample> out;
    for (const CatalogueNode &n : loadCatalogue(folder + QStringLiteral("/index.txt")))
        out.append({n.caption, folder + '/' + n.column(0)});
    return out;
}

} // namespace

QList<SampleLibrary> sampleLibraries()
{
    const auto lib = [](const char *cls, const char *caption, const char *open, const char *build,
                        const char *folder) {
        return SampleLibrary{QString::fromLatin1(cls), QString::fromLatin1(caption),
                             QString::fromLatin1(open), QString::fromLatin1(build),
                             QString::fromLatin1(folder)};
    };
    return {
        lib("TJavaScriptSamples1", "JavaScript Samples 1", "JavaScriptSamples1", "Knap_Samp",
            "samples1"),
        lib("TJavaScriptSamples2", "JavaScript Samples 2", "JavaScriptSamples2", "Knap_Samp1",
            "samples2"),
        lib("TJavaScriptSamples3", "JavaScript Samples - Boxes", "JavaScriptSamples3",
            "knap_script1", "samples3"),
        lib("TJavaScriptSamples4", "JavaScript Samples4 - Colors", "JavaScriptSamples4",
            "Knap_script2", "samples4"),
        lib("TJavaScriptSamples5", "JavaScript Samples5 - Text controls", "JavaScriptSamples5",
            "knap_script5", "samples5"),
        lib("TJavaScriptSamples6", "JavaScriptSamples 6 - Status bar", "JavaScriptSamples6",
            "Knap_script4", "samples6"),
    };
}

QList<Sample> librarySamples(const SampleLibrary &library)
{
    return flatCatalogue(library.folder);
}

QList<Sample> vbScriptSamples()
{
    return flatCatalogue(QStringLiteral("vbscript"));
}

QList<AspSampleTab> aspSampleTabs()
{
    QList<AspSampleTab> out;
    for (const CatalogueNode &n : loadCatalogue(QStringLiteral("asp/tabs.txt"))) {
        const auto file = [&n](qsizetype i) {
            return n.column(i).isEmpty() ? QString() : QStringLiteral("asp/") + n.column(i);
        };
        out.append(
            {n.caption, n.column(0), file(1), n.column(2), n.column(3), n.column(4), file(5)});
    }
    return out;
}

} // namespace Scripts
