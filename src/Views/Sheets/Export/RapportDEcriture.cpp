// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/RapportDEcriture.h"

#include "Metadata/EcritureParLot.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Texte/NomDeFichierAffiche.h"
#include "Models/Vocabulaires/PhotoStatus.h"

using namespace Qt::StringLiterals;

namespace {

// Turns the writer's summary into the wording shown after a run. `depuis` fills the counted lines,
// the details and the error flag once; the sentence and the banner are then built from those
// fields alone. The order of the lines matters, because the banner drops the first one when files
// were written. The rule for a photo's next status stands apart and uses only its arguments.
constexpr int detailsAuPlus = 12;
constexpr int nomsDansLaLigne = 3;

// A count of zero adds nothing, so the report never holds a line such as "0 copies".
void ajouter(QStringList& lignes, qint64 nombre, const QString& singulier, const QString& pluriel)
{
    if (nombre > 0)
        lignes.append(formaterSelonLeNombre(nombre, singulier, pluriel));
}

} // namespace

QString RapportDEcriture::texte() const
{
    return lignes.isEmpty() ? traduire(u"Rien à faire."_s) : phraseDeListe(lignes);
}

RapportDEcriture RapportDEcriture::depuis(const MetadataWriter::Summary& resume, bool dansUnDossier, int nonTraitees)
{
    RapportDEcriture rapport;
    rapport.ecrites = resume.written;
    // Counts photos, while `ecrites` takes the summary's own written count; the two are kept apart
    // because the banner shows one in place of the other.
    rapport.exportees = int(resume.succeededIDs.size());
    QStringList& l = rapport.lignes;
    // This line must stay first: when `written` is above 0 it sits at index 0, where `banniere`
    // expects it.
    if (dansUnDossier)
        ajouter(l, resume.written, u"%d copie écrite"_s, u"%d copies écrites"_s);
    else
        ajouter(l, resume.written, u"%d fichier mis à jour"_s, u"%d fichiers mis à jour"_s);
    ajouter(l, resume.copiesRenommees, u"%d copie renommée, son nom était déjà pris"_s,
        u"%d copies renommées, leur nom était déjà pris"_s);
    ajouter(l, resume.copiesRemplacees, u"%d ancienne copie mise à la Corbeille"_s,
        u"%d anciennes copies mises à la Corbeille"_s);
    ajouter(l, resume.companions, u"%d fichier jumeau traité en plus"_s, u"%d fichiers jumeaux traités en plus"_s);
    ajouter(l, resume.sidecars, u"%d fichier .xmp créé pour les RAW"_s, u"%d fichiers .xmp créés pour les RAW"_s);
    ajouter(l, resume.partialIDs.size(), u"%d export partiel"_s, u"%d exports partiels"_s);
    const qsizetype echecs = resume.failures.size();
    if (echecs > 0) {
        QStringList noms;
        // Five failures give the count 5, the first three names and "…"; with three or fewer,
        // every name is listed and the last argument is empty.
        for (qsizetype i = 0; i < std::min<qsizetype>(echecs, nomsDansLaLigne); ++i)
            noms.append(nomDeFichierAffiche(resume.failures.at(i).fileName));
        // Chinese separates listed items with its own enumeration comma.
        const QString separateur = langueCourante() == LangueInterface::chinois ? u"、"_s : u", "_s;
        l.append(formaterTraduit(selonLeNombre(echecs, u"%d échec (%@%@)"_s, u"%d échecs (%@%@)"_s),
            {echecs, noms.join(separateur), echecs > nomsDansLaLigne ? u"…"_s : QString()}));
    }
    // The stop's text goes in as it is, with no count.
    if (!resume.arret.isEmpty())
        l.append(resume.arret);
    ajouter(l, nonTraitees, u"%d photo non traitée : écriture interrompue"_s,
        u"%d photos non traitées : écriture interrompue"_s);
    // Renamed or replaced copies, companions and sidecars are reported but do not make the run one
    // with errors.
    rapport.avecErreurs = !resume.partialIDs.isEmpty() || echecs > 0 || !resume.arret.isEmpty() || nonTraitees > 0;

    // Each of the two loops has its own limit of 12, so many partial photos cannot crowd out the
    // failures; the counted lines above still give the full totals.
    for (qsizetype i = 0; i < std::min<qsizetype>(resume.partialDetails.size(), detailsAuPlus); ++i) {
        const auto& partiel = resume.partialDetails.at(i);
        rapport.details.append(
            formaterTraduit(u"%@ — écrit : %@ · échoué : %@"_s, {nomDeFichierAffiche(partiel.fileName), partiel.succeeded, partiel.failed}));
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(echecs, detailsAuPlus); ++i)
        rapport.details.append(joindreParTirets({nomDeFichierAffiche(resume.failures.at(i).fileName), resume.failures.at(i).reason}));
    return rapport;
}

Banner RapportDEcriture::banniere() const
{
    if (avecErreurs)
        return {QUuid::createUuid(), traduire(u"Écriture terminée avec des erreurs"_s), texte(), true};
    QStringList parties{formaterSelonLeNombre(exportees, u"%d photo exportée"_s, u"%d photos exportées"_s)};
    // With "3 copies écrites" and "1 copie renommée", only the second follows the exported count.
    // With nothing written that first line was not added, so all lines are kept.
    parties.append(ecrites > 0 ? lignes.mid(1) : lignes);
    return {QUuid::createUuid(), traduire(u"Export terminé"_s), phraseDeListe(parties), false};
}

std::optional<PhotoStatus> statutApresEcriture(PhotoStatus actuel, bool complete, bool partielle)
{
    if (actuel != PhotoStatus::pret && actuel != PhotoStatus::exportPartiel && actuel != PhotoStatus::exporte)
        return std::nullopt;
    // Tested before `partielle`, so a photo flagged as both counts as complete.
    if (complete)
        return PhotoStatus::exporte;
    if (partielle)
        return PhotoStatus::exportPartiel;
    // Nothing was written for this photo: one already `exporte` stays so after a failed run.
    return std::nullopt;
}
