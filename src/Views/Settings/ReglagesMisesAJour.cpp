// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/ReglagesMisesAJour.h"

#include "Models/Formats/FormateurDeDate.h"
#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Settings/MisesAJour.h"
#include "platform/Observation/SuiviContinu.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef PICTAVO_VERSION
// Used only when the build defines no version; a definition has to be a string literal, since
// QStringLiteral wraps it.
#define PICTAVO_VERSION "1.0"
#endif
#ifndef PICTAVO_NUMERO_DE_CONSTRUCTION
#define PICTAVO_NUMERO_DE_CONSTRUCTION 1
#endif

// With the defaults above this gives "1.0 (1)". A version defined as empty also reads as 1.0.
QString texteDeVersion()
{
    const QString version = QStringLiteral(PICTAVO_VERSION);
    return (version.isEmpty() ? QStringLiteral("1.0") : version) + QStringLiteral(" (")
        + QString::number(PICTAVO_NUMERO_DE_CONSTRUCTION) + QStringLiteral(")");
}

namespace {

// Kept untranslated, as the key given to traduire at each use; a text translated here would be
// fixed before the interface language could change.
const QString titreDuGroupe = QStringLiteral("Mises à jour");

// The filled green circle, 8 × 8 points, before the version found.
class Pastille : public QWidget {
public:
    Pastille() { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(Palette::couleur(CouleurDePalette::accent, this));
        peintre.drawEllipse(rect());
    }
};

// The layout hands the children over to the new box, which then deletes them with itself.
QWidget* empiler(std::initializer_list<QWidget*> enfants, int espacement)
{
    auto* boite = new QWidget;
    auto* disposition = new QVBoxLayout(boite);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(espacement);
    for (QWidget* enfant : enfants)
        disposition->addWidget(enfant);
    return boite;
}

} // namespace

ReglagesMisesAJour::ReglagesMisesAJour(MisesAJour& misesAJour, QWidget* parent)
    : GroupeDeReglages(traduire(titreDuGroupe), parent), misesAJour(misesAJour), rangeeDisponible_(new QWidget),
      texteDisponible_(nouveauLibelle({}, StyleDeTexte::callout, QFont::Medium)), installer_(new QPushButton),
      version_(nouveauLibelle({}, StyleDeTexte::body)),
      derniereVerification_(nouveauLibelle({}, StyleDeTexte::caption)), rechercher_(new QPushButton),
      automatiques_(new QCheckBox), installation_(new QCheckBox), note_(nouveauLibelle({}, StyleDeTexte::caption))
{
    auto* disponible = new QHBoxLayout(rangeeDisponible_);
    disponible->setContentsMargins(0, 0, 0, 0);
    disponible->setSpacing(8);
    disponible->addWidget(new Pastille, 0, Qt::AlignVCenter);
    disponible->addWidget(texteDisponible_, 0, Qt::AlignVCenter);
    disponible->addStretch(1);
    disponible->addWidget(installer_, 0, Qt::AlignVCenter);
    installer_->setDefault(true); // the prominent button of the group
    // Added first, so it has no rule of its own. While it is hidden, the version row below loses
    // its rule too, and the card does not open with a line.
    ajouter(rangeeDisponible_);

    auto* rangeeVersion = new QWidget;
    auto* ligne = new QHBoxLayout(rangeeVersion);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(empiler({version_, derniereVerification_}, 2), 0, Qt::AlignTop);
    ligne->addStretch(1);
    ligne->addWidget(rechercher_, 0, Qt::AlignTop);
    ajouter(rangeeVersion);

    ajouter(automatiques_);
    note_->setWordWrap(true);
    ajouter(empiler({installation_, note_}, 2));

    suivreLApparence(this, [this] {
        colorerLeTexte(derniereVerification_, Palette::texteSecondaire(palette()));
        colorerLeTexte(note_, Palette::texteSecondaire(palette()));
    });
    // "Installer…" does not download directly: it runs the same check as the other button, and the
    // download is then asked for from the dialog.
    const auto verifier = [this] { this->misesAJour.verifierPourLUtilisateur(); };
    connect(installer_, &QPushButton::clicked, this, verifier);
    connect(rechercher_, &QPushButton::clicked, this, verifier);
    // Listens to clicked, not toggled: setChecked in actualiser emits toggled, which would write
    // the displayed state back into the settings. For the installation box that would record false
    // wherever automatic installation is impossible.
    connect(automatiques_, &QCheckBox::clicked, this,
        [this](bool oui) { this->misesAJour.setVerificationsAutomatiques(oui); });
    connect(installation_, &QCheckBox::clicked, this,
        [this](bool oui) { this->misesAJour.setTelechargementsAutomatiques(oui); });
    // The fixed texts are set once here, while actualiser, run by the tracker, fills in whatever
    // depends on the updater and runs again when a value it read changes.
    nommer();
    suivreEnContinu(this, [this] { actualiser(); });
}

void ReglagesMisesAJour::nommer()
{
    entete()->setText(traduire(titreDuGroupe));
    installer_->setText(traduire(QStringLiteral("Installer…")));
    version_->setText(formaterTraduit(QStringLiteral("Version %@"), {texteDeVersion()}));
    rechercher_->setText(traduire(QStringLiteral("Rechercher les mises à jour…")));
    automatiques_->setText(traduire(QStringLiteral("Rechercher à chaque lancement")));
    installation_->setText(traduire(QStringLiteral("Installer les mises à jour automatiquement")));
}

void ReglagesMisesAJour::retraduire()
{
    // The date, the version found and the note are sentences built in actualiser, so nommer alone
    // would leave them in the previous language.
    nommer();
    actualiser();
}

void ReglagesMisesAJour::actualiser()
{
    const auto version = misesAJour.versionDisponible();
    const bool peutVerifier = misesAJour.peutVerifier();
    // With no version found the whole row goes, button included, so its old text can stay as it
    // is.
    rangeeDisponible_->setVisible(version.has_value());
    if (version)
        texteDisponible_->setText(formaterTraduit(QStringLiteral("La version %@ est disponible."), {*version}));
    // Both buttons start a check, so both are disabled while one, or a download, is running.
    installer_->setEnabled(peutVerifier);
    rechercher_->setEnabled(peutVerifier);
    const auto date = misesAJour.derniereVerification();
    derniereVerification_->setText(date ? formaterTraduit(QStringLiteral("Dernière vérification : %@"),
                                       {formateurDeDate(StyleDeDate::moyen, StyleDeDate::court).texte(*date)})
                                        : traduire(QStringLiteral("Jamais vérifié")));
    // Read on every run, which records the switches' shared property. The other switch may go
    // unread below, when installation is impossible, without the tracker missing a change.
    const bool automatiques = misesAJour.verificationsAutomatiques();
    automatiques_->setChecked(automatiques);
    const bool possible = misesAJour.installationAutomatiquePossible();
    // Shown unchecked where the program cannot replace itself, whatever the stored switch says;
    // the switch itself is not touched.
    installation_->setChecked(possible && misesAJour.telechargementsAutomatiques());
    // Installing in the background depends on automatic checks: with those off and the download
    // switch on, the box stays checked but greyed.
    installation_->setEnabled(possible && automatiques);
    // The note explains the choice when there is one, and otherwise why the box is disabled and
    // what the button does instead.
    note_->setText(possible
            ? traduire(QStringLiteral("Téléchargée en arrière-plan, la nouvelle version s'installe quand vous quittez "
                                      "l'application. Sinon, une fenêtre vous la propose."))
            : traduire(QStringLiteral("Installée autrement que par un fichier AppImage, Pictavo ne peut pas se "
                                      "remplacer : « Installer… » enregistre la nouvelle version vérifiée dans le "
                                      "dossier des téléchargements.")));
}
