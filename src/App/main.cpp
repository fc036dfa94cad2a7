// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files/Renommage/RenameService.h"
#include "Library/Fichiers/Vignettes.h"
#include "Library/Ouverture/Demenageur.h"
#include "Library/Ouverture/EmplacementDeLaBibliotheque.h"
#include "Library/Ouverture/MigrationsDeLangue.h"
#include "Library/Ouverture/SauvegardeAvantLa17.h"
#include "Library/Photos/Bibliotheque.h"
#include "Library/Photos/Enregistrement.h"
#include "Metadata/DossiersDEcritureOublies.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/SchemaDeLaBibliotheque.h"
#include "Models/Reglages/AppSettings.h"
#include "Sending/FichiersDEnvoi.h"
#include "Sending/Protocols/FTP.h"
#include "Sending/Protocols/S3.h"
#include "Sending/Protocols/SFTP.h"
#include "Sending/Protocols/WebDAV.h"
#include "Service/RetoursDeConnexion.h"
#include "platform/Instance/InstanceUnique.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/SSH/JournalisationSSH.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

// Until the windows exist, the program goes through the start of the library (settings, place
// and safety copy, store, thumbnail files, one-shot migrations), loads the photo list and says
// how many photos it holds.
namespace {
// The user text of a store that could not be opened; the store's own text goes to the log.
QString texteDeLOuverture(const ErreurDeStockage& erreur, const QString& chemin)
{
    JournalSysteme::erreur(QStringLiteral("Pictavo — ouverture de la bibliothèque impossible : ") + erreur.message);
    switch (erreur.genre) {
    case ErreurDeStockage::Genre::abimee:
    case ErreurDeStockage::Genre::pasUneBase: return traduire(Enregistrement::texteDeLaBibliothequeAbimee());
    case ErreurDeStockage::Genre::baseEtrangere:
    case ErreurDeStockage::Genre::ouverture:
    case ErreurDeStockage::Genre::lecture:
        return formaterTraduit(QStringLiteral("Les fichiers de la bibliothèque n'ont pas pu être lus : %@"), {chemin});
    case ErreurDeStockage::Genre::enregistrement:
    case ErreurDeStockage::Genre::disparu: break;
    }
    return traduire(Enregistrement::texteDuProbleme(erreur.codeSQLite));
}
} // namespace

int main(int argc, char** argv)
{
    // Write folders older than this were left by an earlier run.
    const QDateTime debut = QDateTime::currentDateTime();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pictavo"));
    // A second launch (the browser handing back a "pictavo:" address) gives its arguments to the
    // running instance and leaves.
    InstanceUnique instance;
    if (instance.demarrer(QCoreApplication::arguments().mid(1)) == InstanceUnique::Role::transmise)
        return 0;
    QObject::connect(&instance, &InstanceUnique::argumentsRecus, &instance, &RetoursDeConnexion::recevoir);
    QTextStream sortie(stdout);
    QTextStream erreurs(stderr);

    (void)AppSettings::shared(); // reads every setting and sets the interface language

    // Before any send can run: the SSH library's logging, then the transfer protocols.
    journalisationSSH();
    SFTP::enregistrer();
    FTP::enregistrer();
    S3::enregistrer();
    WebDAV::enregistrer();
    nettoyerLeDossierDEnvoi(); // what an earlier run left of its send batches

    const QString chemin
        = emplacementDeLaBibliotheque(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // The safety copy never stops the start; a failure is logged where it happens.
    (void)sauvegarderAvantLa17(chemin);
    std::shared_ptr<ModelContainer> conteneur;
    try {
        conteneur = ModelContainer::ouvrir(schemaDeLaBibliotheque(), ConfigurationDuStockage::fichier(chemin));
    } catch (const ErreurDeStockage& e) {
        erreurs << "Pictavo — " << texteDeLOuverture(e, chemin) << '\n';
        return 1;
    }
    // Files left under temporary names by a rename cut short come back before anything reads the
    // library; the replay logs what it could not put back.
    (void)RenameService::remettreEnOrdre(conteneur->mainContext());
    // The photo list is read before any chore saves: a damaged store is told at once, and the
    // store then refuses every save into it.
    Bibliotheque bibliotheque(conteneur);
    if (const std::optional<QString> abimee = bibliotheque.abimee()) {
        erreurs << "Pictavo — " << chemin << " : " << *abimee << '\n';
        return 1;
    }
    configurerLeDossierDesVignettes(*conteneur);
    // The move logs its own failure; the start only waits for its end.
    QCoro::Task<void> demenagement = [](std::shared_ptr<ModelContainer> c) -> QCoro::Task<void> {
        (void)co_await demenagerLesVignettes(std::move(c));
    }(conteneur);

    auto& contexte = conteneur->mainContext();
    rangerLesLanguesDesImports167(contexte);
    rangerLesDoublonsDeLangue183(contexte);
    bool migrationsFinies = false;
    rangerLesLanguesDesImports17(contexte, 500, [&](std::optional<int>) {
        migrationsFinies = true;
        QCoreApplication::quit();
    });
    if (!migrationsFinies)
        QCoreApplication::exec();
    QCoro::waitFor(demenagement);
    QCoreApplication::processEvents(); // the mover's saves reach the main context

    sortie << "Pictavo — " << chemin << " : " << bibliotheque.photos().size() << " photo(s)\n";
    // What in-place writes cut short by a crash left beside the originals.
    QStringList dossiers;
    for (const std::shared_ptr<Photo>& photo : bibliotheque.photos())
        dossiers.append(QFileInfo(photo->filePath()).absolutePath());
    (void)DossiersDEcritureOublies::balayer(dossiers, debut);
    return 0;
}
