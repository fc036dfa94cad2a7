// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Kit/Bandeaux/BarreDeProgressionDuLot.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Bandeaux/FermetureDeBarre.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "platform/Observation/SuiviContinu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// QProgressBar counts in integers, so the fraction from 0 to 1 is shown in thousandths.
constexpr int pasDeProgression = 1000;

QPushButton* petitBouton(const QString& titre)
{
    auto* bouton = new QPushButton(titre);
    bouton->setFont(police(StyleDeTexte::callout));
    return bouton;
}

} // namespace

QString texteDesCredits(qint64 credits)
{
    // Only exactly 1 takes the singular; montrer() doesn't call this below 1.
    return formaterTraduit(credits == 1 ? u"%d crédit"_s : u"%d crédits"_s, {credits});
}

BarreDeProgressionDuLot::BarreDeProgressionDuLot(
    AccesAuLot accesAuLot, std::function<void()> onOpen, Horloge& horloge, QWidget* parent)
    : QWidget(parent), acces(std::move(accesAuLot)), progression_(new QProgressBar),
      avertissement_(new VueDeSymbole(u"exclamationmark.triangle.fill"_s, police(StyleDeTexte::body),
          [](const QWidget* w) {
              return Palette::lisibleSur(Palette::couleur(CouleurSysteme::orange),
                  Palette::couleur(CouleurDePalette::fondSecondaire, w), Palette::contrasteDesSymboles);
          })),
      // Digits of the counters: the system fonts of the desktop draw them at a fixed width already.
      titre_(nouveauLibelle({}, StyleDeTexte::callout, QFont::Medium)),
      secondeLigne_(nouveauLibelle({}, StyleDeTexte::caption)), credits_(nouveauLibelle({}, StyleDeTexte::caption)),
      details_(petitBouton(traduire(u"Détails"_s))), arreter_(petitBouton(traduire(u"Arrêter"_s)))
{
    // The height follows the size hint alone, so whatever changes that hint would make the strip
    // jump; hence the room reserved for the second line below.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    progression_->setRange(0, pasDeProgression);
    progression_->setTextVisible(false);
    progression_->setFixedWidth(largeurDeLaProgression);

    auto* contenu = new QWidget;
    auto* rangee = new QHBoxLayout(contenu);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    rangee->addWidget(progression_, 0, Qt::AlignVCenter);
    rangee->addWidget(avertissement_, 0, Qt::AlignVCenter);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(1);
    textes->addWidget(titre_);
    textes->addWidget(secondeLigne_);
    // The second line keeps its room while absent: the strip keeps its height when its run ends.
    QSizePolicy politique = secondeLigne_->sizePolicy();
    politique.setRetainSizeWhenHidden(true);
    secondeLigne_->setSizePolicy(politique);
    // At least one line's height as the label measures a line (an empty label asks for none).
    secondeLigne_->setText(u"X"_s);
    secondeLigne_->setMinimumHeight(secondeLigne_->sizeHint().height());
    // The minimum height stays once the sample letter is gone, so an empty line takes as much room
    // as a filled one.
    secondeLigne_->clear();
    rangee->addLayout(textes);
    rangee->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    rangee->addWidget(credits_, 0, Qt::AlignVCenter);
    rangee->addWidget(details_, 0, Qt::AlignVCenter);
    rangee->addWidget(arreter_, 0, Qt::AlignVCenter);

    // The row of widgets goes inside `fermeture_`, which is the one item in the strip's own
    // layout.
    fermeture_ = new FermetureDeBarre(contenu, acces.masquer, horloge);
    auto* cadre = new QHBoxLayout(this);
    cadre->setContentsMargins(14, 8, 14, 8);
    cadre->addWidget(fermeture_);

    // The button is shown with or without a callback; without one, a click does nothing.
    connect(details_, &QPushButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen();
    });
    connect(arreter_, &QPushButton::clicked, this, [this] {
        if (acces.arreter)
            acces.arreter();
    });
    suivreLApparence(this, [this] {
        colorerLeTexte(secondeLigne_, Palette::texteSecondaire(palette()));
        colorerLeTexte(credits_, Palette::texteSecondaire(palette()));
    });
    // Comes last because the first run happens at once: montrer() writes to the labels, the
    // buttons and `fermeture_`, which must all exist by then. Later runs follow changes in what
    // acces.lire() read.
    suivreEnContinu(this, [this] { montrer(acces.lire()); });
}

// Writes the whole state into the widgets on each call, so the result doesn't depend on what was
// shown before. The progress bar and the warning symbol exclude each other: one shows during the
// run, the other after it.
void BarreDeProgressionDuLot::montrer(const EtatDUnLot& etat)
{
    progression_->setVisible(etat.enCours);
    // Clamped first because QProgressBar ignores a value outside its range and would keep the old
    // one: 1.2 gives 1000, while 0.3456 rounds to 346.
    progression_->setValue(int(std::lround(std::clamp(etat.progression, 0.0, 1.0) * pasDeProgression)));
    avertissement_->setVisible(!etat.enCours);
    titre_->setText(etat.titre);
    // An absent line hides the label, while an empty string leaves it shown without text; the
    // height is the same in both cases.
    secondeLigne_->setVisible(etat.secondeLigne.has_value());
    secondeLigne_->setText(etat.secondeLigne.value_or(QString()));
    // Below one credit the label is hidden and emptied, so no "0" appears.
    credits_->setVisible(etat.creditsUtilises >= 1);
    credits_->setText(etat.creditsUtilises >= 1 ? texteDesCredits(etat.creditsUtilises) : QString());
    arreter_->setVisible(etat.enCours);
    fermeture_->setEnCours(etat.enCours);
}

void BarreDeProgressionDuLot::changeEvent(QEvent* evenement)
{
    QWidget::changeEvent(evenement);
    // The button titles were translated once, in the constructor, so they have to be set again
    // here.
    if (evenement->type() != QEvent::LanguageChange)
        return;
    details_->setText(traduire(u"Détails"_s));
    arreter_->setText(traduire(u"Arrêter"_s));
    // The state holds text already translated when it was read, so it is read afresh instead of
    // showing a stored copy.
    montrer(acces.lire());
}

void BarreDeProgressionDuLot::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    // The same colour that the warning symbol is made legible against in the constructor; the two
    // must change together.
    peintre.fillRect(rect(), Palette::couleur(CouleurDePalette::fondSecondaire, this));
    peintre.fillRect(QRect(0, height() - 1, width(), 1), Palette::couleur(CouleurDePalette::bordure, this));
}
