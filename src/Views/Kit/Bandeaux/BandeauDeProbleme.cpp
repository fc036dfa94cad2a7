// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/BandeauDeProbleme.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Bandeaux/CroixDeFermeture.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out a problem banner as one row, then paints its tint and bottom divider by hand. The
// constructor adds the symbol, the texts, the caller's actions and the optional close button in
// that order; through the layout the actions become children of the banner, which then deletes
// them with itself. The colour is kept in `couleur_` because paintEvent needs it at each repaint.
BandeauDeProbleme::BandeauDeProbleme(const QString& titre, const QString& detail, const QColor& couleur,
    const QString& symbole, std::function<void()> onClose, const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent), couleur_(couleur),
      // The symbol in the banner's colour, or its nearest shade legible on the tinted background.
      symbole_(new VueDeSymbole(symbole, police(StyleDeTexte::body),
          [couleur](const QWidget* w) {
              // Contrast is measured against the tint laid over the window colour. The 0.12 must
              // stay equal to the one in paintEvent, or the symbol is adjusted for a background
              // that is not the one painted.
              const QColor sous
                  = Palette::superposee(Palette::avecAlpha(couleur, 0.12f), w->palette().color(QPalette::Window));
              return Palette::lisibleSur(couleur, sous, Palette::contrasteDesSymboles);
          })),
      titre_(nouveauLibelle(titre, StyleDeTexte::callout, QFont::DemiBold)),
      detail_(nouveauLibelle(detail, StyleDeTexte::caption))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(margeHorizontale, margeVerticale, margeHorizontale, margeVerticale);
    ligne->setSpacing(espacement);
    ligne->addWidget(symbole_, 0, Qt::AlignVCenter);

    auto* textes = new QVBoxLayout;
    textes->setSpacing(1);
    // In a narrow pane the title wraps too, rather than pushing the actions over each other.
    titre_->setWordWrap(true);
    detail_->setWordWrap(true);
    textes->addWidget(titre_);
    textes->addWidget(detail_);
    // The stretch of 1 gives the texts the spare width, which keeps the actions at the far end.
    ligne->addLayout(textes, 1);
    ligne->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    for (QWidget* action : actions) {
        // Set before the width is measured below: in this font a title 70 pixels wide needs at
        // least 70 + 2 * 12 = 94, unless the size hint is larger.
        action->setFont(police(StyleDeTexte::callout));
        // A button's title keeps the padding of a small control on each side.
        if (auto* bouton = qobject_cast<QPushButton*>(action))
            bouton->setMinimumWidth(qMax(bouton->sizeHint().width(),
                QFontMetrics(bouton->font()).horizontalAdvance(bouton->text()) + 2 * margeDesBoutons));
        ligne->addWidget(action, 0, Qt::AlignVCenter);
    }
    // Calling an empty std::function throws, so the button exists only when there is something to
    // run.
    if (onClose) {
        fermeture = new CroixDeFermeture;
        const QString masquer = traduire(QStringLiteral("Masquer ce bandeau"));
        fermeture->setToolTip(masquer);
        fermeture->setAccessibleName(masquer);
        connect(fermeture, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] { onClose(); });
        ligne->addWidget(fermeture, 0, Qt::AlignVCenter);
    }
    suivreLApparence(this, [this] { colorerLeTexte(detail_, Palette::texteSecondaire(palette())); });
}

void BandeauDeProbleme::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::avecAlpha(couleur_, 0.12f));
    // Painted after the tint so that it stays visible on the last pixel row: y = 49 for a height
    // of 50.
    p.fillRect(QRect(0, height() - 1, width(), 1), Palette::couleur(CouleurDePalette::bordure, this));
}
