#pragma once

#include "tags/tag_form.h"

// The applet dialog and the server-variables dialog: fields and builders.
namespace Scripts {

struct AppletFields
{
    QString url;
    QString message;    // shown by browsers without Java
    QString parameters; // the attribute box, lines ending in CR LF
    QString width;
    QString height;
    QString hspace;
    QString vspace;
    QString align;
};

// Width and height always carry "%"; every attribute is written, empty or not.
QString buildApplet(const AppletFields &f);
Tags::TagForm appletForm();
// The line "Add" appends to the attribute box.
QString appletParameterLine();
// What "Add" appends to an attribute box holding boxText: the parameter line
// and its line break, after a line break of its own when the box's last line
// has none, so that every parameter stands on a line of its own.
QString appletParameterAddition(const QString &boxText);

struct ServerVariableFields
{
    QString variable;
};
QString buildServerVariable(const ServerVariableFields &f);
Tags::TagForm serverVariablesForm();

} // namespace Scripts
