// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Renommage/RenameService.h"

#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Models/Vocabulaires/PhotoStatus.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Works out new names for photo files and decides which renames may go ahead, without moving a
// file. apercu cleans the base, sorts and numbers the photos, then hands the names to projets,
// which calls projet for each photo and repeats the round until the set of released paths settles.
// projet gets the photo's files from fichiers and stops at the first reason against the rename.
// Names taken and paths released within a batch are compared in lower case. renommerLeLot stands
// apart: it changes the batch name in the records only.
const QString extensionDeSauvegarde = QStringLiteral(".xmp.avant-pictavo");
constexpr int caracteresMax = 180;
// Room left after the base for the longest ending a photo file takes (".xmp.avant-pictavo") within
// the 255 bytes of a file name.
constexpr int octetsMax = 255 - 18;

// The text cut after whole user-perceived characters, at most `caracteres` of them and `octets`
// bytes of UTF-8.
QString couper(const QString& texte, int caracteres, int octets)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, texte);
    qsizetype fin = 0;
    int compte = 0;
    int utf8 = 0;
    // toNextBoundary gives -1 once the text is used up, which ends the loop.
    for (qsizetype suivant = graphemes.toNextBoundary(); suivant > 0 && compte < caracteres;
         suivant = graphemes.toNextBoundary()) {
        // Measured per whole grapheme, so a letter and its combining accents are kept or dropped
        // together. A text of 150 "é" at 2 bytes each is under 180 characters but stops at 118 of
        // them: 236 bytes fit in 237, 238 do not.
        const int taille = int(QStringView(texte).mid(fin, suivant - fin).toUtf8().size());
        if (utf8 + taille > octets)
            break;
        utf8 += taille;
        fin = suivant;
        ++compte;
    }
    return texte.left(fin);
}

// Cuts the last extension only, with its full stop: /p/a.b.jpg gives /p/a.b.
QString sansExtension(const QString& chemin)
{
    const QFileInfo info(chemin);
    const QString extension = info.suffix();
    return extension.isEmpty() ? chemin : chemin.chopped(extension.size() + 1);
}

QString nombreSurChiffres(qint64 nombre, int chiffres)
{
    const QString valeur = QString::number(qAbs(nombre));
    // The minus sign takes up one place of the width: on 3 digits, 7 gives 007 and -7 gives -07. A
    // longer number is not cut, so 1234 on 3 digits stays 1234.
    const int largeur = std::max(chiffres, 1) - (nombre < 0 ? 1 : 0);
    return (nombre < 0 ? QStringLiteral("-") : QString()) + valeur.rightJustified(largeur, u'0');
}

QSet<QString> cheminsEnMinuscules(const QStringList& chemins)
{
    QSet<QString> resultat;
    for (const QString& chemin : chemins)
        resultat.insert(chemin.toLower());
    return resultat;
}

} // namespace

QString RenameService::nettoyer(const QString& saisie)
{
    QString texte = saisie;
    texte.replace(u'/', u'-').replace(u':', u'-');
    texte = texte.trimmed();
    // A leading full stop would make the file hidden.
    while (texte.startsWith(u'.'))
        texte.remove(0, 1);
    return couper(texte, caracteresMax, octetsMax);
}

QString RenameService::nomDeFichier(const QString& base, const QString& chemin)
{
    const QFileInfo info(chemin);
    // suffix() gives only what follows the last full stop and would lose the ".xmp" part, so the
    // double ending is tested first.
    if (info.fileName().endsWith(extensionDeSauvegarde))
        return base + extensionDeSauvegarde;
    const QString extension = info.suffix();
    return extension.isEmpty() ? base : base + u'.' + extension;
}

QStringList RenameService::fichiers(const Photo& photo, const AccesAuDisque& disque)
{
    QStringList resultat;
    for (const QString& chemin : {photo.filePath(), photo.companionPath()}) {
        if (chemin.isEmpty())
            continue;
        // A main file a.CR2 and a companion a.JPG in one folder share the sidecar a.xmp; the
        // contains test below keeps it from being listed, and later moved, twice.
        const QString sidecar = sansExtension(chemin) + QStringLiteral(".xmp");
        for (const QString& fichier : {chemin, sidecar, QString(sidecar + QStringLiteral(".avant-pictavo"))}) {
            if (!resultat.contains(fichier) && disque.existe(fichier))
                resultat.push_back(fichier);
        }
    }
    return resultat;
}

bool RenameService::passeAvant(const Photo& a, const Photo& b)
{
    const auto dateA = a.dateTaken();
    const auto dateB = b.dateTaken();
    // Exactly one of the two has a date here, and that one goes first.
    if (dateA.has_value() != dateB.has_value())
        return dateA.has_value();
    if (dateA && *dateA != *dateB)
        return *dateA < *dateB;
    return comparerCommeDesNomsDeFichiers(a.fileName(), b.fileName()) < 0;
}

QList<RenameService::Projet> RenameService::apercu(const QList<std::shared_ptr<Photo>>& photos, const QString& base,
    int depart, int chiffres, const AccesAuDisque& disque)
{
    const QString propre = nettoyer(base);
    QList<std::shared_ptr<Photo>> tries = photos;
    // Stable, so photos that passeAvant cannot separate keep the order they were given in.
    std::stable_sort(tries.begin(), tries.end(), [](const auto& a, const auto& b) { return passeAvant(*a, *b); });
    QList<std::pair<std::shared_ptr<Photo>, QString>> noms;
    for (qsizetype i = 0; i < tries.size(); ++i)
        noms.push_back({tries[i], propre + nombreSurChiffres(qint64(depart) + i, chiffres)});
    return projets(noms, disque);
}

QList<RenameService::Projet> RenameService::projets(
    const QList<std::pair<std::shared_ptr<Photo>, QString>>& noms, const AccesAuDisque& disque)
{
    QList<QSet<QString>> cheminsParPhoto;
    // Starts with the paths of all the photos, as if each were going to leave its names; the
    // rounds below then withdraw those that stay.
    QSet<QString> liberes;
    for (const auto& [photo, nom] : noms) {
        cheminsParPhoto.push_back(cheminsEnMinuscules(fichiers(*photo, disque)));
        liberes.unite(cheminsParPhoto.back());
    }
    QList<Projet> resultat;
    // A refusal can cause others. Say a becomes b and b becomes c, but a foreign c exists: round
    // one refuses the second photo, round two the first because b is no longer released, and round
    // three changes nothing and ends the loop. Each round that goes on withdraws at least one
    // photo's paths, so one round more than there are photos is enough.
    for (qsizetype passe = 0; passe <= noms.size(); ++passe) {
        resultat.clear();
        QSet<QString> pris;
        QSet<QString> nouveauxLiberes;
        for (qsizetype i = 0; i < noms.size(); ++i) {
            const QString base = nettoyer(noms[i].second);
            resultat.push_back(projet(noms[i].first, base, pris, liberes, disque));
            // Entered even when the project was refused, so the first photo in the list keeps its
            // claim on a base in each round.
            pris.insert(base.toLower());
            if (resultat.back().changeQuelqueChose())
                nouveauxLiberes.unite(cheminsParPhoto[i]);
        }
        if (nouveauxLiberes == liberes)
            break;
        liberes = nouveauxLiberes;
    }
    return resultat;
}

RenameService::Projet RenameService::projet(const std::shared_ptr<Photo>& photo, const QString& base,
    const QSet<QString>& nomsPris, const QSet<QString>& cheminsLiberes, const AccesAuDisque& disque)
{
    const QStringList siens = fichiers(*photo, disque);
    Projet projet{photo->identifier(), photo, photo->fileName(), nomDeFichier(base, photo->filePath()), base,
        std::nullopt, int(siens.size())};
    const auto refuser = [&projet](const QString& raison) {
        projet.empechement = raison;
        return projet;
    };
    if (base.isEmpty())
        return refuser(traduire(QStringLiteral("nom vide")));
    if (depuisRawValue<PhotoStatus>(photo->statusRaw()) == PhotoStatus::enAnalyse)
        return refuser(traduire(QStringLiteral("analyse en cours")));
    if (siens.isEmpty())
        return refuser(traduire(QStringLiteral("fichier introuvable sur le disque")));
    // Comes before the test for an unchanged name, so a photo keeping its name is refused too when
    // an earlier one in the list was given it.
    if (nomsPris.contains(base.toLower()))
        return refuser(traduire(QStringLiteral("deux photos recevraient le même nom")));
    // With the base unchanged, the checks on locks, permissions and targets are not needed. The
    // comparison heeds case, so going from IMG_1 to img_1 continues below.
    if (base == QFileInfo(sansExtension(photo->filePath())).fileName())
        return projet;
    for (const QString& fichier : siens) {
        if (disque.verrouille(fichier))
            return refuser(formaterTraduit(QStringLiteral("« %@ » est verrouillé"), {QFileInfo(fichier).fileName()}));
        if (!disque.dossierModifiable(QFileInfo(fichier).path()))
            return refuser(traduire(QStringLiteral("dossier en lecture seule")));
    }
    const QSet<QString> siensEnMinuscules = cheminsEnMinuscules(siens);
    for (const QString& fichier : siens) {
        const QString cible = QFileInfo(fichier).path() + u'/' + nomDeFichier(base, fichier);
        const QString cibleEnMinuscules = cible.toLower();
        // An existing target is no obstacle when it is one of the photo's own files, as in a
        // change of case alone, or when another photo of the batch gives that path up.
        if (!siensEnMinuscules.contains(cibleEnMinuscules) && disque.existe(cible)
            && !cheminsLiberes.contains(cibleEnMinuscules))
            return refuser(formaterTraduit(QStringLiteral("« %@ » existe déjà"), {QFileInfo(cible).fileName()}));
    }
    return projet;
}

int RenameService::renommerLeLot(
    const QString& ancien, const QString& nouveau, const QList<std::shared_ptr<Photo>>& photos, ModelContext& contexte)
{
    const QString nom = nouveau.trimmed();
    // A blank or unchanged name returns before any record is touched.
    if (nom.isEmpty() || nom == ancien)
        return 0;
    int changees = 0;
    for (const auto& photo : photos) {
        if (photo->importBatchName() != ancien)
            continue;
        photo->setImportBatchName(nom);
        ++changees;
    }
    // One save covers the whole batch, and none is made when no photo matched.
    if (changees > 0)
        (void)Enregistrement::save(contexte);
    return changees;
}
