// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Sending/ServeurDEnvoi.h"
#include "Views/Sheets/Export/DestinationDEcriture.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class AppSettings;
class Photo;
struct JeuDeChamps;
enum class MetadataLanguage : std::uint8_t;

// The choices and texts of the export sheet, as pure functions of its state. Texts are translated.
namespace ReglesDEcriture {

// The field set of every write and send of the sheet: the current set with all twenty fields.
[[nodiscard]] JeuDeChamps jeu(const AppSettings& settings);

// The photos that have no caption, or no keyword left once trimmed, in the language.
[[nodiscard]] int photosSansLaLangue(const QList<std::shared_ptr<Photo>>& photos, MetadataLanguage langue);

// The server a send goes to: the chosen one while it is in the list, else the only server.
[[nodiscard]] std::optional<ServeurDEnvoi> serveurRetenu(
    const QList<ServeurDEnvoi>& liste, const std::optional<QUuid>& choisi);

// "Écrire dans %d photos", "Copier et écrire %d photos", "Envoyer %d photos vers « %@ »" or
// "Envoyer %d photos" without a server.
[[nodiscard]] QString libelleDeLAction(
    DestinationDEcriture destination, qint64 nombre, const std::optional<QString>& nomDuServeur);

// The action cannot start: copies without a folder, or a send without a server.
[[nodiscard]] bool actionImpossible(DestinationDEcriture destination, const QString& dossier, bool serveurRetenu);

// "Envoi en cours", "Envoi terminé" or "Exporter les métadonnées".
[[nodiscard]] QString titre(bool modeDEnvoi, bool envoiEnCours);
// "%d photo dans la sélection." or its plural.
[[nodiscard]] QString sousTitre(qint64 nombre);
// The warning about photos without the language.
[[nodiscard]] QString avertissementDeLangue(qint64 sansLaLangue);
// The folder with the home folder written "~", or "Aucun dossier choisi".
[[nodiscard]] QString dossierAffiche(const QString& dossier, const QString& maison);
// The title of the same-name dialog.
[[nodiscard]] QString titreDesConflits(qint64 conflits);
// "Réessayer %d photo" or its plural.
[[nodiscard]] QString libelleDeReessai(qint64 echecs);

} // namespace ReglesDEcriture
