// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/EnvoiEnCours.h"

#include "Models/Langues/LangueInterface.h"
#include "Sending/EnvoiCoordinator.h"
#include "Views/Kit/Bandeaux/BandeauDeProbleme.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Disposition/CadreArrondi.h"
#include "Views/Sheets/Export/LigneDElement.h"
#include "Views/Sheets/Export/ModeleDesElements.h"
#include "platform/Observation/SuiviContinu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Clips a widget to a rectangle rounded by `rayon`, following its size.
class ArrondiDuBandeau : public QObject {
public:
    // The filter is a child of the widget it watches and is destroyed with it, so the caller can
    // create it without keeping a pointer.
    ArrondiDuBandeau(QWidget* cible, qreal rayon) : QObject(cible), rayon(rayon) { cible->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // A mask does not stretch with its widget, so it is rebuilt at each new size.
        if (evenement->type() == QEvent::Resize) {
            auto* w = static_cast<QWidget*>(objet);
            QPainterPath forme;
            forme.addRoundedRect(QRectF(w->rect()), rayon, rayon);
            w->setMask(QRegion(forme.toFillPolygon().toPolygon()));
        }
        // The event is only observed: returning true would keep the widget from handling its own
        // resize.
        return false;
    }

private:
    qreal rayon;
};

} // namespace

// Gathers one snapshot by value, so that montrer() never has to reach the coordinator and can
// display a state built by hand.
EtatDuDetail etatDuDetail(const EnvoiCoordinator& c)
{
    EtatDuDetail etat;
    etat.elements = c.elements();
    etat.chiffres.enCours = c.isRunning();
    // Counted on the list just copied, so the total agrees with the rows shown from the same
    // snapshot.
    etat.chiffres.elements = etat.elements.size();
    etat.chiffres.termines = c.termines();
    etat.chiffres.echecs = c.echecs();
    etat.chiffres.annules = c.annules();
    etat.chiffres.octetsEnvoyes = c.octetsEnvoyes();
    etat.chiffres.octetsTotaux = c.octetsTotaux();
    etat.chiffres.debit = c.debit();
    etat.serveur = c.serveur();
    etat.fatalMessage = c.fatalMessage();
    etat.avancement = c.avancement();
    etat.tempsRestant = c.tempsRestant();
    return etat;
}

// Builds the complete view without a coordinator; the other constructor delegates here and then
// starts following the queue. The widgets are created without a parent, and the layouts below
// adopt them, so a widget added to the initializers must also be placed in a layout.
EnvoiEnCours::EnvoiEnCours(QWidget* parent)
    : QWidget(parent), enTete_(new QWidget),
      symbole_(new VueDeSymbole(u"server.rack"_s, police(StyleDeTexte::callout),
          [](const QWidget* w) {
              // The colour is computed from the palette of the widget being drawn rather than
              // fixed now, which keeps the symbol readable on a light or a dark window.
              return Palette::lisibleSur(Palette::couleur(CouleurDePalette::accent, w),
                  w->palette().color(QPalette::Window), Palette::contrasteDesSymboles);
          })),
      nom_(nouveauLibelle({}, StyleDeTexte::callout, QFont::DemiBold)),
      resume_(nouveauLibelle({}, StyleDeTexte::caption)),
      bandeau_(new BandeauDeProbleme(traduire(u"Envoi interrompu"_s), {}, Palette::couleur(CouleurSysteme::rouge),
          u"exclamationmark.triangle.fill"_s, {}, {})),
      progression_(new QProgressBar), nombres_(nouveauLibelle({}, StyleDeTexte::callout)),
      tempsRestant_(nouveauLibelle({}, StyleDeTexte::caption)), octets_(nouveauLibelle({}, StyleDeTexte::caption)),
      liste_(new QListView), modele_(new ModeleDesElements(this))
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(14);

    auto* rangee = new QHBoxLayout(enTete_);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(8);
    rangee->addWidget(symbole_, 0, Qt::AlignVCenter);
    rangee->addWidget(nom_, 0, Qt::AlignVCenter);
    rangee->addWidget(resume_, 0, Qt::AlignVCenter);
    rangee->addStretch(1);
    colonne->addWidget(enTete_);
    colonne->addWidget(bandeau_);
    new ArrondiDuBandeau(bandeau_, 8);

    auto* avancement = new QVBoxLayout;
    avancement->setSpacing(6);
    // The bar counts in whole steps, so the fraction from 0 to 1 is spread over this finer scale
    // in montrer().
    progression_->setRange(0, pasDeProgression);
    progression_->setTextVisible(false);
    avancement->addWidget(progression_);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(nombres_);
    ligne->addStretch(1);
    ligne->addWidget(tempsRestant_);
    avancement->addLayout(ligne);
    avancement->addWidget(octets_);
    colonne->addLayout(avancement);

    auto* cadre = new CadreArrondi(CouleurDePalette::fondDeControle, 8);
    auto* dansLeCadre = new QVBoxLayout(cadre);
    dansLeCadre->setContentsMargins(1, 1, 1, 1);
    liste_->setModel(modele_);
    liste_->setItemDelegate(new LigneDElement(liste_));
    // Rows of one height: the view lays out and paints only the rows in view.
    liste_->setUniformItemSizes(true);
    liste_->setFrameShape(QFrame::NoFrame);
    liste_->setSelectionMode(QAbstractItemView::NoSelection);
    liste_->setFocusPolicy(Qt::NoFocus);
    liste_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    liste_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A list view and its viewport are separate widgets, each able to fill its own background.
    // Both must leave it unfilled for the frame's colour and rounded corners to show through.
    liste_->viewport()->setAutoFillBackground(false);
    liste_->setAutoFillBackground(false);
    liste_->setStyleSheet(u"QListView { background: transparent; }"_s);
    dansLeCadre->addWidget(liste_);
    colonne->addWidget(cadre, 1);

    // These colours are derived from the palette, so they are set in a callback that can run again
    // when the appearance changes.
    suivreLApparence(this, [this] {
        colorerLeTexte(resume_, Palette::texteSecondaire(palette()));
        colorerLeTexte(tempsRestant_, Palette::texteSecondaire(palette()));
        colorerLeTexte(octets_, Palette::texteSecondaire(palette()));
    });
    // The empty state hides the header, the banner and the time left and puts the bar at zero, so
    // the view is consistent before any real state arrives.
    montrer({});
}

// A delegating constructor cannot initialize members itself, hence the assignment in the body. It
// must come before suivreEnContinu(), whose callback dereferences the coordinator.
EnvoiEnCours::EnvoiEnCours(std::shared_ptr<EnvoiCoordinator> suivi, QWidget* parent) : EnvoiEnCours(parent)
{
    coordinator = std::move(suivi);
    suivreEnContinu(this, [this] { montrer(etatDuDetail(*coordinator)); });
}

void EnvoiEnCours::montrer(const EtatDuDetail& etat)
{
    enTete_->setVisible(etat.serveur.has_value());
    // Without a server the labels keep their former text, which the hidden header keeps out of
    // sight.
    if (etat.serveur) {
        symbole_->setNom(TextesDEnvoi::symboleDuProtocole(etat.serveur->protocole));
        nom_->setText(etat.serveur->nomAffiche());
        resume_->setText(etat.serveur->resume());
    }
    bandeau_->setVisible(etat.fatalMessage.has_value());
    bandeau_->detail()->setText(etat.fatalMessage.value_or(QString()));
    // Clamping matters because QProgressBar ignores a value outside its range and would stay at
    // the previous one. For example 0.3337 gives 333.7, rounded to 334, and 1.2 is brought back to
    // 1000.
    progression_->setValue(int(std::lround(std::clamp(etat.avancement, 0.0, 1.0) * pasDeProgression)));
    nombres_->setText(TextesDEnvoi::ligneDesNombres(etat.chiffres));
    tempsRestant_->setVisible(etat.tempsRestant.has_value());
    tempsRestant_->setText(etat.tempsRestant.value_or(QString()));
    octets_->setText(TextesDEnvoi::ligneDesOctets(etat.chiffres));
    // The same model receives each new list, so the view keeps its model and delegate from one
    // refresh to the next.
    modele_->actualiser(etat.elements);
}
