#include "scripts/snippet_commands.h"

#include "scripts/sample_catalogue.h"
#include "shell/errors.h"

namespace Scripts {

QList<SnippetCommand> snippetCommands()
{
    QList<SnippetCommand> out;
    for (const CatalogueNode &row : loadCatalogue(QStringLiteral("commands.txt"))) {
        const QString kind = row.column(0);
        if (kind == QLatin1String("literal"))
            out.append({row.caption, row.column(1)});
        else if (kind == QLatin1String("file"))
            out.append({row.caption, storedText(row.column(1))});
        else
            throw PagelornError(QStringLiteral("Script command %1 has an unknown kind \"%2\"")
                                    .arg(row.caption, kind));
    }
    return out;
}

} // namespace Scripts
