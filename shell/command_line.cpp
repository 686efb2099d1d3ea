#include "shell/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    QCommandLineParser parser;
    // "-my-page.htm" is one (unknown) word, not the options m, y, -, p ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Pagelorn, an HTML editor for hand-written pages."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QStringLiteral("Files to open. Put \"--\" before names that "
                                                "start with \"-\"."),
                                 QStringLiteral("[--] [FILE...]"));
    const bool parsed = parser.parse(arguments);
    // Parsed before the application object exists, so Qt cannot name the
    // program in its usage line.
    result.helpText = parser.helpText();
    result.helpText.replace(QLatin1String("<executable_name>"), QLatin1String("pagelorn"));
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) {
            result.error = parser.errorText();
        } else {
            const QString word = arguments.value(arguments.indexOf(QRegularExpression(
                QStringLiteral("^--?") + QRegularExpression::escape(unknown.constFirst()) +
                QStringLiteral("(=.*)?$"))));
            result.error = QStringLiteral("Unknown option \"%1\". To open a file whose name "
                                          "starts with \"-\", put \"--\" before it.")
                               .arg(word.isEmpty() ? unknown.constFirst() : word);
        }
        return result;
    }
    result.showHelp = parser.isSet(help);
    result.showVersion = parser.isSet(version);
    for (const QString &f : parser.positionalArguments())
        result.files.append(QDir::cleanPath(QDir::current().absoluteFilePath(f)));
    return result;
}
