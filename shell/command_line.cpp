#include "shell/command_line.h"

#include <QCommandLineParser>
#include <QDir>

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pagelorn, an HTML editor for hand-written pages."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Files to open."),
                                 QStringLiteral("[FILE...]"));
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        result.helpText = parser.helpText();
        return result;
    }
    result.showHelp = parser.isSet(help);
    result.showVersion = parser.isSet(version);
    result.helpText = parser.helpText();
    for (const QString &f : parser.positionalArguments())
        result.files.append(QDir::cleanPath(QDir::current().absoluteFilePath(f)));
    return result;
}
