// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Indicateurs/SoldeDeCredits.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Dessin.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Shows a credit count as a symbol and a text centred as one group, and runs the caller's action
// on a click. A new count or interface language goes through traduireLesTextes, which rewrites the
// button's text. sizeHint and paintEvent both measure that text with the same symbol side and
// spacing, so a change to one layout sum must be made in the other.
QFont policeDuCompte()
{
    return police(StyleDeTexte::callout);
}

int coteDuSymboleDuSolde()
{
    return coteDeSymbole(police(StyleDeTexte::caption));
}

} // namespace

SoldeDeCredits::SoldeDeCredits(int credits, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), credits_(credits)
{
    setFont(policeDuCompte());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
    repeindreAuSurvol(this);
    // The action may be left empty: calling an empty std::function would throw, hence the test
    // before the call.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    setCredits(credits);
}

void SoldeDeCredits::setCredits(int credits)
{
    credits_ = credits;
    traduireLesTextes();
}

// The text is set before the accessible description, which reads it back. A new text can have
// another width, so the layout is told as well as the painter.
void SoldeDeCredits::traduireLesTextes()
{
    setAccessibleName(traduire(QStringLiteral("Solde de crédits")));
    setToolTip(traduire(
        QStringLiteral("Votre solde : un crédit par photo analysée ou traduite. Cliquer ouvre votre compte.")));
    setText(texteDuSolde(credits_));
    setAccessibleDescription(text());
    updateGeometry();
    update();
}

void SoldeDeCredits::changeEvent(QEvent* evenement)
{
    if (evenement->type() == QEvent::LanguageChange)
        traduireLesTextes();
    QAbstractButton::changeEvent(evenement);
}

QString SoldeDeCredits::texteDuSolde(int credits)
{
    return formaterTraduit(
        selonLeNombre(credits, QStringLiteral("%@ crédit"), QStringLiteral("%@ crédits")), {nombreFormate(credits)});
}

QString SoldeDeCredits::symbole(int credits)
{
    // The threshold itself counts as enough: 50 gives the card, 49 the exclamation mark. couleur
    // makes the same comparison, so symbol and tint change together.
    return credits >= seuil ? QStringLiteral("creditcard") : QStringLiteral("exclamationmark.circle");
}

QColor SoldeDeCredits::couleur(int credits, const QWidget* widget)
{
    const QColor teinte = credits >= seuil ? Palette::couleur(CouleurDePalette::accent, widget)
                                           : Palette::couleur(CouleurSysteme::orange);
    return Palette::lisibleSur(teinte, widget->palette().color(QPalette::Window), Palette::contrasteDuTexte);
}

QSize SoldeDeCredits::sizeHint() const
{
    const QFontMetrics fm(font());
    const int cote = coteDuSymboleDuSolde();
    // With a 12-point symbol, a 60-point text and a 16-point line, the hint is 12 + 6 + 60 = 78
    // wide and 16 + 2 × 5 = 26 high.
    return {cote + espacement + fm.horizontalAdvance(text()), qMax(cote, fm.height()) + 2 * margeVerticale};
}

QSize SoldeDeCredits::minimumSizeHint() const
{
    // The minimum equals the full hint, so a layout that respects it never cuts the balance.
    return sizeHint();
}

void SoldeDeCredits::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    peindreEtatDeBouton(p, *this, QRectF(rect()), 6);
    if (!isEnabled())
        p.setOpacity(opaciteInactive);
    const QFontMetrics fm(font());
    const int cote = coteDuSymboleDuSolde();
    const int largeur = cote + espacement + fm.horizontalAdvance(text());
    // A 78-point group in a 200-point button starts at (200 - 78) / 2 = 61, and its text at 61 +
    // 12 + 6 = 79.
    const int x = (width() - largeur) / 2;
    const QColor encre = couleur(credits_, this);
    p.drawPixmap(x, (height() - cote) / 2, Symboles::teinte(symbole(credits_), cote, encre, devicePixelRatioF()));
    p.setPen(encre);
    p.drawText(QRect(x + cote + espacement, 0, width() - x - cote - espacement, height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
