#include "scripts/script_tags.h"

namespace Scripts {

using Tags::Control;
using Tags::Field;

QString buildApplet(const AppletFields &f)
{
    return QStringLiteral("<APPLET CODE=\"") + f.url + QStringLiteral("\" WIDTH=\"") + f.width +
           QStringLiteral("%\" HEIGHT=\"") + f.height + QStringLiteral("%\"  VSPACE=\"") +
           f.vspace + QStringLiteral("\" HSPACE=\"") + f.hspace + QStringLiteral("\" ALIGN=\"") +
           f.align + QStringLiteral("\">") + f.parameters + f.message + QStringLiteral("</APPLET>");
}

QString appletParameterLine()
{
    return QStringLiteral("<PARAM NAME=\"\" VALUE=\"\">");
}

QString appletParameterAddition(const QString &boxText)
{
    const bool openLine = !boxText.isEmpty() && !boxText.endsWith(QLatin1Char('\n')) &&
                          !boxText.endsWith(QLatin1Char('\r'));
    return (openLine ? QStringLiteral("\r\n") : QString()) + appletParameterLine() +
           QStringLiteral("\r\n");
}

Tags::TagForm appletForm()
{
    using F = AppletFields;
    return Tags::makeForm<F>(
        {QStringLiteral("Tapplet"), QStringLiteral("Applet"), QStringLiteral("Knap_applet")},
        {
            {Field{QStringLiteral("Applet URL"),
                   Control::File,
                   QStringLiteral("Url"),
                   {},
                   {},
                   0,
                   100,
                   QStringLiteral("All Files|*.*")},
             &F::url},
            {Field{QStringLiteral("Message to Browser that dosn't support Java"), Control::Edit,
                   QStringLiteral("Edit1")},
             &F::message},
            {Field{QStringLiteral("Applet Attributes"), Control::WideMemo, QStringLiteral("Memo1")},
             &F::parameters},
            {Field{QStringLiteral("Width"),
                   Control::Spin,
                   QStringLiteral("E2"),
                   {},
                   QStringLiteral("200"),
                   0,
                   Tags::Unbounded},
             &F::width},
            {Field{QStringLiteral("Height"),
                   Control::Spin,
                   QStringLiteral("E3"),
                   {},
                   QStringLiteral("200"),
                   0,
                   Tags::Unbounded},
             &F::height},
            {Field{QStringLiteral("HSpace"),
                   Control::Spin,
                   QStringLiteral("E4"),
                   {},
                   QStringLiteral("1"),
                   0,
                   Tags::Unbounded},
             &F::hspace},
            {Field{QStringLiteral("VSpace"),
                   Control::Spin,
                   QStringLiteral("E5"),
                   {},
                   QStringLiteral("1"),
                   0,
                   Tags::Unbounded},
             &F::vspace},
            {Field{QStringLiteral("Align"),
                   Control::Combo,
                   QStringLiteral("C"),
                   {QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("TOP"),
                    QStringLiteral("TEXTTOP"), QStringLiteral("MIDDLE"),
                    QStringLiteral("ABSMIDDLE"), QStringLiteral("BASELINE"),
                    QStringLiteral("BOTTOM"), QStringLiteral("ABSBOTTOM")}},
             &F::align},
        },
        buildApplet);
}

QString buildServerVariable(const ServerVariableFields &f)
{
    return QStringLiteral("<%= Request.ServerVariables(\"") + f.variable + QStringLiteral("\") %>");
}

Tags::TagForm serverVariablesForm()
{
    using F = ServerVariableFields;
    const QStringList variables = {
        "ALL_HTTP",          "AUTH_PASS",    "AUTH_TYPE",       "CONTENT_LENGTH", "CONTENT_TYPE",
        "GATEWAY_INTERFACE", "PATH_INFO",    "PATH_TRANSLATED", "QUERY_STRING",   "REMOTE_ADDR",
        "REMOTE_HOST",       "REMOTE_IDENT", "REMOTE_USER",     "REQUEST_BODY",   "REQUEST_METHOD",
        "SCRIPT_NAME",       "SERVER_PORT",  "SERVER_PROTOCOL", "SERVER_SOFTWARE"};
    return Tags::makeForm<F>({QStringLiteral("TASP"), QStringLiteral("ASP Server Variables"),
                              QStringLiteral("Knap_ASP")},
                             {{Field{QStringLiteral("ASP Server Variables"), Control::Combo,
                                     QStringLiteral("ComboBox1"), variables},
                               &F::variable}},
                             buildServerVariable);
}

} // namespace Scripts
