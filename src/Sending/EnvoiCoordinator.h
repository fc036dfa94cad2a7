// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Models/Calculs/BilanDeLot.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "Sending/CompteurDOctets.h"
#include "Sending/DrapeauDAnnulation.h"
#include "Sending/ElementDEnvoi.h"
#include "Sending/ErreurDEnvoi.h"
#include "Sending/SecretsDuServeur.h"
#include "Sending/ServeurDEnvoi.h"
#include "platform/Observation/ChampsObserves.h"
#include "platform/Threads/Horloge.h"
#include "platform/Threads/TachePrincipale.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class AppSettings;
class Destination;
class Photo;
class RegistreDeDestinations;
class ServeursDEnvoi;

// The send queue: sends a list of photos, each copied with its metadata written into the copies
// (never into the user's files), to one of the user's servers as one batch. A fixed number of
// workers per protocol take the items in turn, each over one connection of its own, with the
// remote folder made once, a size check after every upload, three retries after 2, 4 and 8 s and,
// for SFTP and FTP, resume of an upload this batch began. The main window owns one (made with
// std::make_shared); the sending sheet, the banners and the counters watch it.
//
// Every observed field notifies only when a write changes it. Main thread only; the upload
// progress reaches it from the transfer threads through lock-guarded byte counters.
class EnvoiCoordinator : public std::enable_shared_from_this<EnvoiCoordinator> {
public:
    // The observed fields, as the registrar names them.
    enum class Champ : int {
        isRunning,
        arretDemande,
        serveur,
        elements,
        octetsTotaux,
        octetsEnvoyes,
        termines,
        echecs,
        annules,
        startedAt,
        fatalMessage,
        dernierBilan,
        debit,
        barreDesEchecsMasquee,
    };

    // Over the process's registry of protocols, its server list and the system's clock.
    EnvoiCoordinator();
    EnvoiCoordinator(RegistreDeDestinations& registre, ServeursDEnvoi& serveurs, Horloge& horloge);
    ~EnvoiCoordinator();
    EnvoiCoordinator(const EnvoiCoordinator&) = delete;
    EnvoiCoordinator& operator=(const EnvoiCoordinator&) = delete;

#define PICTAVO_CHAMPS_DE_L_ENVOI(C)                            \
    C(arretDemande, setArretDemande, bool)                      \
    C(serveur, setServeur, std::optional<ServeurDEnvoi>)        \
    C(elements, setElements, QList<ElementDEnvoi>)              \
    C(octetsTotaux, setOctetsTotaux, qint64)                    \
    C(octetsEnvoyes, setOctetsEnvoyes, qint64)                  \
    C(termines, setTermines, qint64)                            \
    C(echecs, setEchecs, qint64)                                \
    C(annules, setAnnules, qint64)                              \
    C(startedAt, setStartedAt, std::optional<Horloge::Instant>) \
    C(fatalMessage, setFatalMessage, std::optional<QString>)    \
    C(dernierBilan, setDernierBilan, std::optional<BilanDeLot>) \
    C(debit, setDebit, double)

    PICTAVO_CHAMPS_DE_L_ENVOI(PICTAVO_LECTURE_OBSERVEE)

    // A batch is running. Every change moves compteurDEnvois() by one.
    [[nodiscard]] bool isRunning() const;
    // The user closed the bar that lists the failed items; a new batch opens it again.
    [[nodiscard]] bool barreDesEchecsMasquee() const;
    void setBarreDesEchecsMasquee(bool masquee);

    // The send batches running in the process.
    [[nodiscard]] static int compteurDEnvois();
    // The workers of a batch: SFTP 2, FTP 2, S3 4, WebDAV 3.
    [[nodiscard]] static int nombreDeTravailleurs(ProtocoleDEnvoi protocole);

    // Starts a batch of `photos` to `serveur`, their copies written with `jeu` under the
    // settings' rules (the settings must outlive the batch). Nothing happens while a batch runs or
    // without photos. A protocol without a factory, an SFTP server whose host key the user has not
    // accepted yet (through the connection test) or secrets awaiting confirmation refuse the
    // batch: `fatalMessage`, an interrupted `dernierBilan`, and the refused batch in place of the
    // previous one (its server, its photos as items not sent, the counts), so that what is shown
    // and what a retry sends are this batch's. The batch then runs on the main thread and returns
    // at once.
    void start(const QList<std::shared_ptr<Photo>>& photos, const ServeurDEnvoi& serveur, const AppSettings& reglages,
        const JeuDeChamps& jeu);

    // The user's stop: the items not yet sent end `annule`, the uploads under way are
    // interrupted. Nothing happens while idle or after a first stop.
    void arreter();

    // Starts a new batch to the same server with the photos whose items were not sent (failed,
    // or left by a stop or an early end) and that are still in the library. Nothing happens while
    // a batch runs or when there are none.
    void relancerLesEchecs(const AppSettings& reglages, const JeuDeChamps& jeu);

    // The identifiers of the failed items, in item order.
    [[nodiscard]] QList<QUuid> idsEnEchec() const;
    // The identifiers of the items not sent, failed or stopped, in item order.
    [[nodiscard]] QList<QUuid> idsNonEnvoyes() const;
    // Items of the batch that did not reach the server: echecs() + annules().
    [[nodiscard]] qint64 nonEnvoyes() const;
    // Items waiting, being prepared or being sent.
    [[nodiscard]] qint64 restants() const;
    // Bytes sent over bytes to send, 0 to 1; 0 for an empty batch.
    [[nodiscard]] double avancement() const;
    // "environ 42 s restantes" or "environ 3 min restantes", translated, from the throughput;
    // none while idle, when nothing moves or nothing is left.
    [[nodiscard]] std::optional<QString> tempsRestant() const;

    // The batch task while a batch runs.
    [[nodiscard]] const std::optional<TachePrincipale<void>>& tache() const
    {
        return tache_;
    }

    [[nodiscard]] ObservationRegistrar& registrar() const
    {
        return champs.registrar();
    }

private:
    // What a started batch carries to its task and workers.
    struct Lancement {
        QList<std::shared_ptr<Photo>> photos;
        const AppSettings* reglages = nullptr;
        JeuDeChamps jeu;
        ServeurDEnvoi serveur;
        SecretsDuServeur secrets;
        QString dossier; // the batch's work folder
    };

    PICTAVO_CHAMPS_DE_L_ENVOI(PICTAVO_ECRITURE_OBSERVEE)
    void setIsRunning(bool enCours);
    // Changes one item, notifying only when it changed.
    void changerElement(qsizetype index, const std::function<void(ElementDEnvoi&)>& changement);

    void refuser(const QString& message, const QList<std::shared_ptr<Photo>>& liste, const ServeurDEnvoi& serveur);
    // Forgets the previous batch: the server, items, counts and flags of a new one.
    void reprendreAZero(const ServeurDEnvoi& serveur);

    // The batch: preparation in packets, sizes, workers, end.
    QCoro::Task<void> executerLeLot(std::shared_ptr<const Lancement> lancement, std::stop_token jeton);
    void preparerLePaquet(const QList<std::shared_ptr<Photo>>& paquet, const AppSettings& reglages,
        QHash<QString, QString>& nomsDistants);
    QCoro::Task<void> rafraichir(std::stop_token jeton);
    void rafraichirUneFois(Horloge::Instant& instantDeReference, qint64& octetsDeReference);
    // Brings each item's `envoyes` up to its byte counter; their sum.
    qint64 releverLesCompteurs();

    // One worker: takes items until none is left or the batch stops.
    QCoro::Task<bool> travailleur(std::shared_ptr<const Lancement> lancement, std::stop_token jeton);
    // Makes, connects and prepares the worker's destination; its failure, if any. A destination
    // that was connected stays in `destination` so that it is disconnected.
    QCoro::Task<std::optional<ErreurDEnvoi>> ouvrir(
        const Lancement& lancement, std::unique_ptr<Destination>& destination);
    // Uploads one copy with its size check and retries; its final failure, if any.
    QCoro::Task<std::optional<ErreurDEnvoi>> envoyerLaCopie(Destination& destination, const Lancement& lancement,
        qsizetype index, QString copie, qint64 base, std::shared_ptr<CompteurDOctets> compteur, std::stop_token jeton);
    // The failure of a whole provisional file's rename, once no retry is left: none when the rename
    // was done after all (its answer lost); else says where the photo is when it is only under its
    // provisional name, or removes that file, which nothing needs.
    static QCoro::Task<std::optional<ErreurDEnvoi>> apresLeRenommage(
        Destination& destination, ErreurDEnvoi echec, QString provisoire, QString final, qint64 taille);
    // Removes the provisional file of a failed send: `echec`, or `echec` saying the copy stays
    // there when it could not be removed.
    static QCoro::Task<ErreurDEnvoi> retirerLaCopie(Destination& destination, ErreurDEnvoi echec, QString provisoire);
    [[nodiscard]] std::optional<qsizetype> prendreSuivant();
    void marquer(qsizetype index, const ElementDEnvoi::Etat& etat);
    void arreterSurErreur(const QString& message);

    void terminer(const QString& dossier);
    void enregistrerSiBesoin(bool force);

    RegistreDeDestinations& registre;
    ServeursDEnvoi& serveurs;
    Horloge& horloge;

    bool isRunning_ = false;
    bool barreDesEchecsMasquee_ = false;
    PICTAVO_CHAMPS_DE_L_ENVOI(PICTAVO_MEMBRE_OBSERVE)

    std::optional<TachePrincipale<void>> tache_;
    std::shared_ptr<DrapeauDAnnulation> drapeau = std::make_shared<DrapeauDAnnulation>();
    QHash<QUuid, std::shared_ptr<CompteurDOctets>> compteurs;
    QHash<QUuid, std::shared_ptr<Photo>> photos;
    std::optional<QString> dossierDuLot;
    qsizetype prochainIndex = 0;
    int modificationsEnAttente = 0;
    Horloge::Instant dernierEnregistrement;
    // Items whose files would take the remote name of an earlier item's: the earlier item's name.
    QHash<qsizetype, QString> homonymes;
    // The workers' connected destinations, interrupted by a stop.
    std::vector<Destination*> destinationsOuvertes;

    ChampsObserves<Champ> champs;
};
