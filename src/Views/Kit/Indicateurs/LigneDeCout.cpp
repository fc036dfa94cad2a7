// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Indicateurs/LigneDeCout.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"

// Holds the caller's words and a credit count, and turns both into one rich-text string in
// composer. setCout recomposes after storing both values, and suivreLApparence is given the same
// function. texteDuCout supplies the cost wording to the coloured label and to textePlein alike,
// so the two cannot disagree.
LigneDeCout::LigneDeCout(const QString& photos, int credits, QWidget* parent)
    : QLabel(parent), photos_(photos), credits_(credits)
{
    setTextFormat(Qt::RichText);
    setFont(police(StyleDeTexte::title3, QFont::DemiBold));
    suivreLApparence(this, [this] { composer(); });
}

void LigneDeCout::setCout(const QString& photos, int credits)
{
    photos_ = photos;
    credits_ = credits;
    composer();
}

QString LigneDeCout::texteDuCout(int credits)
{
    return entreParentheses(formaterSelonLeNombre(
        credits, QStringLiteral("%d crédit sera utilisé"), QStringLiteral("%d crédits seront utilisés")));
}

QString LigneDeCout::textePlein() const
{
    return photos_ + texteDuCout(credits_);
}

// The accent goes into the markup as a fixed colour name, so a palette change alone would not
// recolour it. Both parts are escaped, so a "<" or "&" shows as typed.
void LigneDeCout::composer()
{
    const QString accent = Palette::couleur(CouleurDePalette::accent, this).name();
    // One run of text: the caller's words keep their spaces as given.
    setText(QStringLiteral("<span style=\"white-space:pre\">") + photos_.toHtmlEscaped()
        + QStringLiteral("<span style=\"color:") + accent + QStringLiteral("\">")
        + texteDuCout(credits_).toHtmlEscaped() + QStringLiteral("</span></span>"));
}
