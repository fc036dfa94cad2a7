// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/OuvertureDuStockage.h"

#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/FichierDeMagasin.h"
#include "platform/Store/ModelContainer.h"

#include <QFileInfo>

namespace {
// A store that could not be made or opened for want of room, whatever step met it (the journal,
// the schema...): the user reads the program's own sentence, in the interface's language.
QString texteDuDisquePlein()
{
    return traduire(QStringLiteral("Le disque est plein : la bibliothèque ne peut pas être créée ni enregistrée. "
                                   "Libérez de la place sur le disque, puis relancez Pictavo."));
}

// A library file that is a link to nothing: it is not opened, since the store would make a new,
// empty library where the link points (or fail as an unwritable one).
EchecDOuverture lienSansCible(const QString& chemin)
{
    const QString cible = QFileInfo(chemin).symLinkTarget();
    JournalSysteme::erreur(QStringLiteral("Pictavo — ouverture de la bibliothèque impossible : ") + chemin
        + QStringLiteral(" mène à ") + cible + QStringLiteral(", absent"));
    return {EchecDOuverture::Cause::lienSansCible,
        formaterTraduit(QStringLiteral("Le fichier de la bibliothèque (%@) est un lien vers %@, qui n'existe pas."),
            {chemin, cible})};
}

// The cause and user text of a store that could not be opened; the store's own text goes to the log.
EchecDOuverture echecDeLOuverture(const ErreurDeStockage& erreur, const QString& chemin)
{
    using Cause = EchecDOuverture::Cause;
    JournalSysteme::erreur(QStringLiteral("Pictavo — ouverture de la bibliothèque impossible : ") + erreur.message);
    if (FichierDeMagasin::estPlein(erreur.codeSQLite))
        return {Cause::disquePlein, texteDuDisquePlein()};
    switch (erreur.genre) {
    case ErreurDeStockage::Genre::abimee:
    case ErreurDeStockage::Genre::pasUneBase:
        return {Cause::illisible, traduire(Enregistrement::texteDeLaBibliothequeAbimee())};
    case ErreurDeStockage::Genre::ouverture:
    case ErreurDeStockage::Genre::lecture:
        // Files that read well but cannot be written, or a volume with no room left, are not
        // "files that could not be read".
        if (SystemeDeFichiers::sansPlace(chemin))
            return {Cause::disquePlein, texteDuDisquePlein()};
        if (SystemeDeFichiers::nonInscriptible(chemin))
            return {Cause::lectureSeule,
                formaterTraduit(QStringLiteral("La bibliothèque se lit mais ne peut pas être écrite : son disque ou "
                                               "son dossier est en lecture seule (%@)."),
                    {chemin})};
        [[fallthrough]];
    case ErreurDeStockage::Genre::baseEtrangere:
        return {Cause::illisible,
            formaterTraduit(QStringLiteral("Les fichiers de la bibliothèque n'ont pas pu être lus : %@"), {chemin})};
    case ErreurDeStockage::Genre::enregistrement:
    case ErreurDeStockage::Genre::disparu: break;
    }
    // Not a full disk (above): the text has nothing to fill.
    return {Cause::illisible, traduire(Enregistrement::texteDuProbleme(erreur.codeSQLite))};
}

OuvertureDuStockage::Ouvrir ouvrirParDefaut(const OuvertureDuStockage::Ouvrir& ouvrirUnConteneur)
{
    if (ouvrirUnConteneur)
        return ouvrirUnConteneur;
    return [](const ConfigurationDuStockage& configuration) {
        return ModelContainer::ouvrir(schemaDeLaBibliotheque(), configuration);
    };
}

// The store in memory that stands in for the file, with the file's failure in `ouvert`.
std::variant<StockageOuvert, EchecDuStockage> enMemoire(
    StockageOuvert ouvert, const OuvertureDuStockage::Ouvrir& ouvrir)
{
    try {
        ouvert.conteneur = ouvrir(ConfigurationDuStockage::memoire());
    } catch (const ErreurDeStockage& e) {
        if (FichierDeMagasin::estPlein(e.codeSQLite)) {
            JournalSysteme::erreur(QStringLiteral("Pictavo — bibliothèque en mémoire impossible : ") + e.message);
            return EchecDuStockage{texteDuDisquePlein()};
        }
        return EchecDuStockage{QStringLiteral("la bibliothèque en mémoire n'a pas pu être créée : ") + e.message};
    }
    if (!ouvert.conteneur)
        return EchecDuStockage{QStringLiteral("la bibliothèque en mémoire n'a pas pu être créée")};
    ouvert.bibliotheque = std::make_shared<Bibliotheque>(ouvert.conteneur);
    return ouvert;
}

std::variant<StockageOuvert, EchecDuStockage> ouvrirLeFichier(const QString& chemin,
    const OuvertureDuStockage::AvantLaLecture& avantLaLecture, const OuvertureDuStockage::Ouvrir& ouvrirUnConteneur,
    Bibliotheque::Lecture lecture)
{
    const OuvertureDuStockage::Ouvrir ouvrir = ouvrirParDefaut(ouvrirUnConteneur);
    StockageOuvert ouvert;
    if (SystemeDeFichiers::lienSansCible(chemin)) {
        ouvert.erreur = lienSansCible(chemin);
    } else {
        try {
            ouvert.conteneur = ouvrir(ConfigurationDuStockage::fichier(chemin));
        } catch (const ErreurDeStockage& e) {
            ouvert.erreur = echecDeLOuverture(e, chemin);
        }
    }
    if (!ouvert.conteneur)
        return enMemoire(std::move(ouvert), ouvrir);
    if (avantLaLecture)
        avantLaLecture(*ouvert.conteneur);
    // The list is read before any chore saves: a damaged store is found there, and then refuses
    // every save into it.
    ouvert.bibliotheque = std::make_shared<Bibliotheque>(ouvert.conteneur, lecture);
    if (const std::optional<QString> abimee = ouvert.bibliotheque->abimee()) {
        ouvert = {};
        return OuvertureDuStockage::replier(chemin, *abimee, ouvrir);
    }
    return ouvert;
}
} // namespace

std::variant<StockageOuvert, EchecDuStockage> OuvertureDuStockage::ouvrir(
    const QString& chemin, const AvantLaLecture& avantLaLecture, const Ouvrir& ouvrirUnConteneur)
{
    return ouvrirLeFichier(chemin, avantLaLecture, ouvrirUnConteneur, Bibliotheque::Lecture::maintenant);
}

std::variant<StockageOuvert, EchecDuStockage> OuvertureDuStockage::ouvrirEtLireAPart(
    const QString& chemin, const AvantLaLecture& avantLaLecture, const Ouvrir& ouvrirUnConteneur)
{
    return ouvrirLeFichier(chemin, avantLaLecture, ouvrirUnConteneur, Bibliotheque::Lecture::aPart);
}

std::variant<StockageOuvert, EchecDuStockage> OuvertureDuStockage::replier(
    const QString& chemin, const QString& abimee, const Ouvrir& ouvrirUnConteneur)
{
    JournalSysteme::erreur(
        QStringLiteral("Pictavo — bibliothèque abîmée : ") + chemin + QStringLiteral(" : ") + abimee);
    StockageOuvert ouvert;
    ouvert.erreur = EchecDOuverture{EchecDOuverture::Cause::illisible, abimee};
    return enMemoire(std::move(ouvert), ouvrirParDefaut(ouvrirUnConteneur));
}
