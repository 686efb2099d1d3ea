#include "shell/open_dialog.h"

#include <QFileDialog>

QString askFileToOpen(QWidget *parent, const QString &nameFilter, const QString &defaultSuffix,
                      const QString &selected)
{
    QFileDialog dlg(parent, QStringLiteral("Open"));
    dlg.setObjectName(QStringLiteral("OpenDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(nameFilter);
    if (!defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(defaultSuffix);
    if (!selected.isEmpty())
        dlg.selectFile(selected);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}
