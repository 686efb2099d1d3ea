// Runs one side-panel file search and prints every hit, one per line, so its
// time can be set against find(1) on the same tree.
//
//   file_search_bench [--direct] <folder> <mask>
//
// By default the search runs on the worker thread and the hits come back in
// batches through the event loop, exactly as the Search tab receives them;
// --direct calls the walk on this thread.

#include "editor/side_panel/file_search.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void print(const QString &path)
{
    const QByteArray bytes = path.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool direct = args.removeAll(QStringLiteral("--direct")) > 0;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: file_search_bench [--direct] <folder> <mask>\n");
        return 2;
    }
    if (direct) {
        FileSearch::Callbacks callbacks;
        callbacks.found = print;
        FileSearch::run(FileSearch::startDirectory(args.at(0)), args.at(1), callbacks);
        return 0;
    }
    FileSearcher searcher;
    QObject::connect(&searcher, &FileSearcher::found, [](const QStringList &paths) {
        for (const QString &p : paths)
            print(p);
    });
    QObject::connect(&searcher, &FileSearcher::finished, &app, &QCoreApplication::quit);
    searcher.start(args.at(0), args.at(1));
    return app.exec();
}
