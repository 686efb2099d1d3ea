#pragma once

#include "scripts/sample_catalogue.h"

// The JavaScript editor's snippet tree and its editor's starting text.
namespace Scripts {

// Categories have children; a leaf's first column names its snippet file.
QList<CatalogueNode> javaScriptTree();
// The nine lines the editor opens with, each followed by CR LF.
QString javaScriptEditorInitialText();
// The snippet of the leaf with exactly this caption; a null string for a
// category or an unknown caption.
QString javaScriptSnippet(const QString &caption);

} // namespace Scripts
