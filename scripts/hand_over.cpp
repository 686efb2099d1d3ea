#include "scripts/hand_over.h"

HandOverMemo::HandOverMemo(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

void HandOverMemo::setText(const QString &text)
{
    m_text = text;
    Q_EMIT handedOver(m_text);
}
