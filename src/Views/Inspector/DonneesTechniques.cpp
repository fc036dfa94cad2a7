// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/DonneesTechniques.h"

#include "Models/Formats/FormateurDeDate.h"
#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/LienEmplacement.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "platform/Observation/SuiviContinu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace {

QString dateDe(const std::optional<QDateTime>& moment)
{
    return moment ? formateurDeDate(StyleDeDate::moyen, StyleDeDate::court).texte(*moment) : QString();
}

QLabel* nouveauLibelleDeLigne(const QString& texte)
{
    QLabel* libelle = nouveauLibelle(texte, StyleDeTexte::caption);
    libelle->setFixedWidth(DonneesTechniques::largeurDuLibelle);
    libelle->setWordWrap(true);
    libelle->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return libelle;
}

} // namespace

QList<DonneesTechniques::Ligne> DonneesTechniques::lignes(const Photo& photo, std::optional<int> dpi)
{
    QStringList appareil;
    for (const QString& partie : {photo.cameraMake(), photo.cameraModel()})
        if (!partie.isEmpty())
            appareil.append(partie);
    const std::optional<qint64> resolution = dpi ? std::optional<qint64>(*dpi) : std::nullopt;
    const QList<Ligne> toutes{
        {QStringLiteral("Appareil"), appareil.join(QLatin1Char(' '))},
        {QStringLiteral("Objectif"), photo.lensModel()},
        {QStringLiteral("Réglages"), photo.exifSummary()},
        {QStringLiteral("Dimensions"), photo.dimensionsText(resolution)},
        {QStringLiteral("Poids"), tailleEnOctets(photo.fileSize())},
        {QStringLiteral("Nom d'origine"), photo.nomOrigine()},
        {QStringLiteral("Analysée le"), dateDe(photo.lastAnalyzedAt())},
        {QStringLiteral("Métadonnées écrites le"), dateDe(photo.lastWrittenAt())},
    };
    QList<Ligne> gardees;
    for (const Ligne& ligne : toutes)
        if (!ligne.valeur.isEmpty())
            gardees.append(ligne);
    return gardees;
}

DonneesTechniques::DonneesTechniques(
    std::shared_ptr<Photo> laPhoto, AppSettings& settings, std::function<void(const QString&)> reveler, QWidget* parent)
    : QWidget(parent), settings(settings), reveler(std::move(reveler)), colonne(new QVBoxLayout(this)),
      rangeeDuLien(new QWidget), libelleDuLien(nouveauLibelleDeLigne(QString())),
      lien_(new LienEmplacement(QString(), [this] {
          if (photo && this->reveler)
              this->reveler(photo->filePath());
      }))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(espacement);
    auto* ligne = new QHBoxLayout(rangeeDuLien);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(8);
    ligne->addWidget(libelleDuLien, 0, Qt::AlignTop);
    ligne->addWidget(lien_, 1, Qt::AlignTop);
    colonne->addWidget(rangeeDuLien);
    suivreLApparence(this, [this] {
        const QColor secondaire = Palette::texteSecondaire(palette());
        colorerLeTexte(libelleDuLien, secondaire);
        for (QWidget* rangee : std::as_const(rangees))
            if (auto* libelle = rangee->findChild<QLabel*>(QStringLiteral("libelle")))
                colorerLeTexte(libelle, secondaire);
    });
    montrer(std::move(laPhoto));
}

DonneesTechniques::~DonneesTechniques() = default;

void DonneesTechniques::montrer(std::shared_ptr<Photo> nouvelle)
{
    if (nouvelle == photo)
        return;
    photo = std::move(nouvelle);
    dpi.reset();
    delete suivi;
    suivi = nullptr;
    if (photo)
        suivi = suivreEnContinu(this, [this] { relire(); });
}

void DonneesTechniques::setDpi(std::optional<int> nouveau)
{
    if (nouveau == dpi)
        return;
    dpi = nouveau;
    if (photo)
        relire();
}

QStringList DonneesTechniques::libelles() const
{
    QStringList liste;
    for (const auto& [libelle, valeur] : valeurs)
        liste.append(libelle);
    liste.insert(positionDuLien, QStringLiteral("Emplacement"));
    return liste;
}

QLabel* DonneesTechniques::valeur(const QString& libelleFrancais) const
{
    for (const auto& [libelle, etiquette] : valeurs)
        if (libelle == libelleFrancais)
            return etiquette;
    return nullptr;
}

void DonneesTechniques::relire()
{
    // Read under the tracker: the labels and dates follow the interface language.
    (void)settings.langueInterface();
    const QList<Ligne> voulues = lignes(*photo, dpi);
    // The same rows: only their values change, nothing is rebuilt.
    bool memesLignes = voulues.size() == valeurs.size();
    for (qsizetype i = 0; memesLignes && i < voulues.size(); ++i)
        memesLignes = voulues.at(i).libelle == valeurs.at(i).first;
    if (memesLignes) {
        for (qsizetype i = 0; i < voulues.size(); ++i) {
            valeurs.at(i).second->setText(voulues.at(i).valeur);
            if (auto* libelle = rangees.at(i)->findChild<QLabel*>(QStringLiteral("libelle")))
                libelle->setText(traduire(voulues.at(i).libelle));
        }
        libelleDuLien->setText(traduire(QStringLiteral("Emplacement")));
        lien_->setChemin(photo->filePath());
        return;
    }
    qDeleteAll(rangees);
    rangees.clear();
    valeurs.clear();
    const QColor secondaire = Palette::texteSecondaire(palette());
    positionDuLien = 0;
    for (const Ligne& ligne : voulues) {
        auto* rangee = new QWidget;
        auto* disposition = new QHBoxLayout(rangee);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->setSpacing(8);
        QLabel* libelle = nouveauLibelleDeLigne(traduire(ligne.libelle));
        libelle->setObjectName(QStringLiteral("libelle"));
        colorerLeTexte(libelle, secondaire);
        QLabel* valeur = nouveauLibelle(ligne.valeur, StyleDeTexte::caption);
        valeur->setWordWrap(true);
        valeur->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        valeur->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        valeur->setMinimumWidth(1);
        disposition->addWidget(libelle, 0, Qt::AlignTop);
        disposition->addWidget(valeur, 1, Qt::AlignTop);
        rangees.append(rangee);
        valeurs.append({ligne.libelle, valeur});
        // The location comes after the file's rows, before the dates.
        if (ligne.libelle != QStringLiteral("Analysée le") && ligne.libelle != QStringLiteral("Métadonnées écrites le"))
            positionDuLien = static_cast<int>(valeurs.size());
    }
    colonne->removeWidget(rangeeDuLien);
    for (int i = 0; i < rangees.size(); ++i) {
        if (i == positionDuLien)
            colonne->addWidget(rangeeDuLien);
        colonne->addWidget(rangees.at(i));
    }
    if (positionDuLien >= rangees.size())
        colonne->addWidget(rangeeDuLien);
    libelleDuLien->setText(traduire(QStringLiteral("Emplacement")));
    lien_->setChemin(photo->filePath());
}
