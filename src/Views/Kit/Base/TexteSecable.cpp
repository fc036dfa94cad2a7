// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Base/TexteSecable.h"

#include <QFontMetrics>
#include <QTextDocument>

#include <cmath>
#include <memory>

TexteSecable::TexteSecable(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::NoFocus);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QSizePolicy politique(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

void TexteSecable::setTexte(const QString& texte)
{
    if (texte == toPlainText())
        return;
    setPlainText(texte);
    updateGeometry();
}

int TexteSecable::heightForWidth(int largeur) const
{
    const std::unique_ptr<QTextDocument> mise(document()->clone());
    mise->setTextWidth(std::max(1, largeur - 2 * frameWidth()));
    return static_cast<int>(std::ceil(mise->size().height())) + 2 * frameWidth();
}

QSize TexteSecable::sizeHint() const
{
    const QFontMetrics mesures(font());
    const int largeur = mesures.horizontalAdvance(toPlainText()) + 2 * frameWidth() + 1;
    return {largeur, heightForWidth(largeur)};
}

QSize TexteSecable::minimumSizeHint() const
{
    const QFontMetrics mesures(font());
    return {mesures.averageCharWidth() * 4, mesures.height()};
}

void TexteSecable::resizeEvent(QResizeEvent* evenement)
{
    QTextEdit::resizeEvent(evenement);
    // The lines change with the width: the height follows.
    if (heightForWidth(width()) != height())
        updateGeometry();
}
