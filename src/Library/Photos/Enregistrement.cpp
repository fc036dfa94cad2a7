// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Photos/Enregistrement.h"

#include "Library/Vignettes/Vignettes.h"
#include "Models/Langues/LangueInterface.h"
#include "platform/FileSystem/SystemeDeFichiers.h"
#include "platform/Log/JournalSysteme.h"
#include "platform/Store/ErreurDeStockage.h"
#include "platform/Store/FichierDeMagasin.h"
#include "platform/Store/ModelContainer.h"
#include "platform/Store/ModelContext.h"

Enregistrement& Enregistrement::shared()
{
    static Enregistrement instance;
    return instance;
}

bool Enregistrement::save(ModelContext& contexte)
{
    if (!essayer(contexte, [&] { contexte.save(); }))
        return false;
    shared().reussite();
    return true;
}

bool Enregistrement::avancer(ModelContext& contexte, const QDeadlineTimer& limite)
{
    bool fini = true;
    if (!essayer(contexte, [&] { fini = contexte.sauvegarderEnTranches(limite); }))
        return true;
    if (fini)
        shared().reussite();
    return fini;
}

bool Enregistrement::essayer(ModelContext& contexte, const std::function<void()>& enregistrer)
{
    try {
        enregistrer();
    } catch (const ErreurDeStockage& erreur) {
        signalerEchec(erreur.message, erreur.codeSQLite, contexte.container().configuration().chemin);
        return false;
    } catch (const std::exception& erreur) {
        signalerEchec(QString::fromUtf8(erreur.what()));
        return false;
    }
    return true;
}

void Enregistrement::signalerEchec(const QString& texte, int codeSQLite, const QString& magasin, bool enMemoire)
{
    shared().echec(texte, codeSQLite, magasin, enMemoire);
}

QString Enregistrement::texteDuProbleme(int codeSQLite, bool enMemoire)
{
    if (ErreurDeStockage::estAbimee(codeSQLite) || FichierDeMagasin::estPasUneBase(codeSQLite))
        return texteDeLaBibliothequeAbimee();
    if (FichierDeMagasin::estOccupe(codeSQLite))
        return enMemoire
            ? QStringLiteral("La bibliothèque est occupée par une autre tâche et n'a pas pu être enregistrée. "
                             "Les dernières modifications sont gardées en mémoire : elles seront enregistrées au "
                             "prochain essai.")
            : QStringLiteral("La bibliothèque est occupée par une autre tâche et n'a pas pu être enregistrée.");
    if (FichierDeMagasin::estPlein(codeSQLite))
        return enMemoire
            ? QStringLiteral("La bibliothèque ne peut plus être enregistrée : le disque qui la contient (%@) est "
                             "plein. Les dernières modifications ne sont gardées qu'en mémoire : libérez de la "
                             "place sur ce disque.")
            : QStringLiteral("La bibliothèque ne peut plus être enregistrée : le disque qui la contient (%@) est "
                             "plein. Libérez de la place sur ce disque.");
    return enMemoire ? QStringLiteral("La bibliothèque ne peut plus être enregistrée (erreur d'écriture sur le "
                                      "disque). Les dernières modifications ne sont gardées qu'en mémoire.")
                     : QStringLiteral("La bibliothèque ne peut plus être enregistrée (erreur d'écriture sur le "
                                      "disque).");
}

QString Enregistrement::texteDeLaBibliothequeAbimee()
{
    return QStringLiteral("La bibliothèque est abîmée : une partie de son fichier ne se lit plus. Pictavo n'y "
                          "enregistre rien et laisse le fichier tel quel.");
}

void Enregistrement::reussite()
{
    if (!probleme_ && echecsDeSuite_ < 1)
        return;
    champs.changer(cleProbleme, probleme_, std::optional<QString>());
    champs.changer(cleEchecsDeSuite, echecsDeSuite_, 0);
    champs.changer(cleDerniereErreur, derniereErreur_, std::optional<QString>());
}

void Enregistrement::echec(const QString& texte, int codeSQLite, const QString& magasin, bool enMemoire)
{
    // The disk that is full: the store's or its thumbnails', which may be a volume of their own.
    QString volume;
    if (FichierDeMagasin::estPlein(codeSQLite))
        volume = SystemeDeFichiers::volumeLePlusPlein({magasin, dossierDesVignettes()});
    champs.changer(cleEchecsDeSuite, echecsDeSuite_, echecsDeSuite_ + 1);
    champs.changer(cleDerniereErreur, derniereErreur_, std::optional<QString>(texte));
    champs.changer(cleProbleme, probleme_,
        std::optional<QString>(formaterTraduit(texteDuProbleme(codeSQLite, enMemoire), {volume})));
    JournalSysteme::erreur(QStringLiteral("Pictavo — enregistrement de la bibliothèque impossible : ") + texte);
}

std::optional<QString> Enregistrement::probleme() const
{
    return champs.lire(cleProbleme, probleme_);
}

int Enregistrement::echecsDeSuite() const
{
    return champs.lire(cleEchecsDeSuite, echecsDeSuite_);
}

std::optional<QString> Enregistrement::derniereErreur() const
{
    return champs.lire(cleDerniereErreur, derniereErreur_);
}
