// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Network/SessionURL.h"

#include "platform/Network/Curl.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

// One transfer between its submission and its end; it lives on the stack of the waiting caller.
struct Transfert {
    // Owned here and freed by the destructor. While the transfer is active, the multi handle of
    // the loop refers to it too.
    CURL* easy = nullptr;
    // The library keeps a pointer to this list instead of copying it, so it must live as long as
    // the transfer.
    curl_slist* entetes = nullptr;
    std::FILE* fichier = nullptr;
    std::function<void(qint64)> progression;
    // Starts at -1 so that the first report differs from it and is passed on even when the count
    // is 0.
    curl_off_t dernierEnvoi = -1;
    std::function<void(qint64, qint64)> reception;
    curl_off_t derniereReception = -1;
    QByteArray recu;
    std::function<bool(QByteArrayView)> receptionDuCorps;
    // Counted apart from `recu`, which stays empty when the body is handed to `receptionDuCorps`;
    // the size limit holds either way.
    qint64 octetsRecus = 0;
    QList<std::pair<QByteArray, QByteArray>> entetesRecus;
    qint64 tailleMaximale = 0;
    bool tropGrand = false;
    char tampon[CURL_ERROR_SIZE] = {};

    std::mutex verrou;
    std::condition_variable fin;
    bool termine = false; // guarded by verrou
    bool annule = false;  // guarded by verrou
    CURLcode code = CURLE_OK;

    // Both library calls accept null, so a transfer that `preparer` gave up halfway is released
    // the same way as a finished one.
    ~Transfert()
    {
        curl_slist_free_all(entetes);
        curl_easy_cleanup(easy);
        if (fichier)
            std::fclose(fichier);
    }

    // Called on the loop thread, as its last use of the transfer. The waiting caller owns the
    // object and may destroy it once it sees `termine`, so the notification is sent while the lock
    // is still held.
    void terminer(CURLcode resultat, bool parAnnulation)
    {
        const std::lock_guard garde(verrou);
        code = resultat;
        annule = parAnnulation;
        termine = true;
        fin.notify_all();
    }
};

// Checks the limit before keeping anything: with a limit of 100 and 80 bytes received, a piece of
// 30 is refused whole, while one of 20 passes. Returning a count other than the one offered makes
// the library fail with a write error; `tropGrand` lets `resultat` tell this case from the others.
size_t recevoir(char* donnees, size_t taille, size_t nombre, void* utilisateur)
{
    auto* transfert = static_cast<Transfert*>(utilisateur);
    const size_t octets = taille * nombre;
    if (transfert->octetsRecus + qint64(octets) > transfert->tailleMaximale) {
        transfert->tropGrand = true;
        return 0; // ends the transfer
    }
    transfert->octetsRecus += qint64(octets);
    if (transfert->receptionDuCorps)
        return transfert->receptionDuCorps(QByteArrayView(donnees, qsizetype(octets))) ? octets : 0;
    transfert->recu.append(donnees, qsizetype(octets));
    return octets;
}

// One header line of a reply. A status line starts a new reply (an interim one, or the one after
// a login), whose fields replace those kept so far.
size_t recevoirUnEntete(char* donnees, size_t taille, size_t nombre, void* utilisateur)
{
    auto* transfert = static_cast<Transfert*>(utilisateur);
    const size_t octets = taille * nombre;
    // Trimming drops the line's CRLF. The empty line that closes the headers then has no colon and
    // is ignored below.
    const QByteArray ligne = QByteArray(donnees, qsizetype(octets)).trimmed();
    if (ligne.startsWith("HTTP/")) {
        transfert->entetesRecus.clear();
        return octets;
    }
    const qsizetype deuxPoints = ligne.indexOf(':');
    // Position -1 (no colon) and 0 (no name) are skipped. "Content-Type: text/html" has its colon
    // at 12: the name is the first 12 characters, the value starts at 13 and loses its leading
    // space.
    if (deuxPoints > 0)
        transfert->entetesRecus.emplace_back(ligne.left(deuxPoints).trimmed(), ligne.mid(deuxPoints + 1).trimmed());
    return octets;
}

size_t lireLeFichier(char* tampon, size_t taille, size_t nombre, void* utilisateur)
{
    auto* transfert = static_cast<Transfert*>(utilisateur);
    const size_t lus = std::fread(tampon, 1, taille * nombre, transfert->fichier);
    // A count of 0 tells the library that the body is complete, so a read error must be told apart
    // from the end of the file, or a truncated body would pass for a whole one.
    if (lus == 0 && std::ferror(transfert->fichier))
        return CURL_READFUNC_ABORT;
    return lus;
}

// The body is sent again from its start when the server asks for a login after reading it.
int chercherDansLeFichier(void* utilisateur, curl_off_t position, int origine)
{
    auto* transfert = static_cast<Transfert*>(utilisateur);
    return ::fseeko(transfert->fichier, off_t(position), origine) == 0 ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
}

// The library calls this often, even when nothing moved, hence the comparison with the last
// counts. It tests for a difference, not for growth, so the fall back to 0 when a body is sent
// again is reported too. The callbacks run on the loop thread: a slow one delays every transfer.
int suivreLEnvoi(void* utilisateur, curl_off_t total, curl_off_t recu, curl_off_t, curl_off_t envoye)
{
    auto* transfert = static_cast<Transfert*>(utilisateur);
    if (transfert->progression && envoye != transfert->dernierEnvoi) {
        transfert->dernierEnvoi = envoye;
        transfert->progression(qint64(envoye));
    }
    if (transfert->reception && recu != transfert->derniereReception) {
        transfert->derniereReception = recu;
        transfert->reception(qint64(recu), qint64(total));
    }
    return 0;
}

bool contientUnSautDeLigne(const QByteArray& ligne)
{
    return ligne.contains('\r') || ligne.contains('\n');
}

// A character below space or DEL: in a login field, it would end the header line it goes into.
bool contientUnCaractereDeControle(const QString& texte)
{
    // Tab (0x09) is refused, space (0x20) passes, and so do accented letters, whose codes lie
    // above 0x7f.
    return std::any_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// Sets up the easy handle; returns false when the request cannot be sent as it stands.
bool preparer(Transfert& t, const RequeteURL& requete)
{
    // On a false return, what was already set up stays in `t` for its destructor to free.
    t.easy = curl_easy_init();
    if (!t.easy)
        return false;
    for (const QByteArray& ligne : requete.entetes) {
        if (contientUnSautDeLigne(ligne))
            return false;
        t.entetes = curl_slist_append(t.entetes, ligne.constData());
    }
    // No "Expect: 100-continue" round trip before a large body.
    t.entetes = curl_slist_append(t.entetes, "Expect:");
    // No content type but the request's own: the library would call every body a form.
    const bool typeDonne = std::any_of(requete.entetes.cbegin(), requete.entetes.cend(),
        [](const QByteArray& ligne) { return ligne.toLower().startsWith("content-type:"); });
    // A header name with a colon and no value tells the library to leave out its own header of
    // that name.
    if (!typeDonne)
        t.entetes = curl_slist_append(t.entetes, "Content-Type:");
    if (contientUnSautDeLigne(requete.methode) || requete.methode.isEmpty())
        return false;

    CURL* e = t.easy;
    t.tailleMaximale = requete.tailleMaximaleDeLaReponse;
    t.receptionDuCorps = requete.receptionDuCorps;
    // The way back from the easy handle to its transfer, read by the loop when the library reports
    // an end.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // Keeps the library from using signals for its timeouts, which would be unsafe in a process
    // with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.tampon);
    // The library copies string options during the call, so these temporaries may go at once. The
    // error buffer and the header list are not copied, which is why they live in `t`.
    curl_easy_setopt(e, CURLOPT_URL, requete.adresse.toEncoded().constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.entetes);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, recevoir);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, recevoirUnEntete);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (!requete.utilisateur.isEmpty()) {
        // With two methods allowed, the library first asks without the login to learn which one
        // the server offers, so a request may be sent twice.
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC | CURLAUTH_DIGEST));
        curl_easy_setopt(e, CURLOPT_USERNAME, requete.utilisateur.toUtf8().constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, requete.motDePasse.toUtf8().constData());
    }
    if (requete.progression || requete.progressionDeLaReception) {
        t.progression = requete.progression;
        t.reception = requete.progressionDeLaReception;
        // Progress reports are off by default; without this the callback below would not be
        // called.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, suivreLEnvoi);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    }
    verifierLesCertificats(e);

    const auto& limites = requete.limites;
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(limites.inactivite.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(limites.totale.count()));
    // At least 1: no speed is below 0, so a limit of 0 would let a stalled transfer go on until
    // the total time runs out.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(limites.vitesseMinimale, 1L));
    // Rounded up: 1500 ms gives 2 s, and 500 ms gives 1 s instead of 0, which would turn the check
    // off.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long((limites.inactivite.count() + 999) / 1000));

    if (t.fichier) {
        struct stat etat {};
        // A size of -1 tells the library that the length is unknown.
        const curl_off_t taille = ::fstat(::fileno(t.fichier), &etat) == 0 ? curl_off_t(etat.st_size) : -1;
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, taille);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, lireLeFichier);
        curl_easy_setopt(e, CURLOPT_READDATA, &t);
        curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, chercherDansLeFichier);
        curl_easy_setopt(e, CURLOPT_SEEKDATA, &t);
        // An upload is a PUT by default; another method only replaces the verb.
        if (requete.methode != "PUT")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, requete.methode.constData());
    } else if (requete.methode == "HEAD") {
        // Setting the verb alone would leave the library waiting for a body that a HEAD reply does
        // not have.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (requete.methode == "GET" && requete.corps.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        // The library copies the body, so the request may go before the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requete.corps.size()));
        // The size must be set before this call, which copies that many bytes. Otherwise the
        // library would measure the body as a C string and stop at its first zero byte.
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, requete.corps.constData());
        if (requete.methode != "POST")
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, requete.methode.constData());
    }
    return true;
}

// Runs on the caller's thread once `termine` was seen, when the loop has let go of the transfer,
// so it reads the fields without the lock. Cancellation is tested first because it also carries an
// error code.
ResultatDeTransfert resultat(Transfert& t)
{
    ResultatDeTransfert r;
    if (t.annule) {
        r.issue = ResultatDeTransfert::Issue::annule;
        return r;
    }
    if (t.code == CURLE_OK) {
        r.issue = ResultatDeTransfert::Issue::reponse;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.statut);
        r.corps = std::move(t.recu);
        r.entetes = std::move(t.entetesRecus);
        return r;
    }
    // A reply over the limit reaches here as a write error, because `recevoir` refused the piece.
    // Code and text are both replaced, since the library's message would describe that write
    // error.
    const CURLcode code = t.tropGrand ? CURLE_FILESIZE_EXCEEDED : t.code;
    long errnoSysteme = 0;
    curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &errnoSysteme);
    const QString description
        = (t.tampon[0] && !t.tropGrand) ? QString::fromUtf8(t.tampon) : QString::fromUtf8(curl_easy_strerror(code));
    r.codeCurl = int(code);
    r.description = description;
    r.codeSysteme = int(errnoSysteme);
    return r;
}

} // namespace

// The event loop of the session: one multi handle, driven by one thread, fed through two queues.
class SessionURL::Boucle {
public:
    // The thread starts last, once the multi handle is configured. From then until the join, other
    // threads touch that handle through `curl_multi_wakeup` alone, which the library allows from
    // any thread.
    Boucle() : multi(curl_multi_init())
    {
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, connexionsParHote);
        fil = std::jthread([this](std::stop_token arret) { tourner(arret); });
    }

    // The wakeup spares a wait of up to a second in the poll. The join must come before the
    // cleanup, as the loop uses the handle until it returns.
    ~Boucle()
    {
        fil.request_stop();
        curl_multi_wakeup(multi);
        fil.join();
        curl_multi_cleanup(multi);
    }

    Boucle(const Boucle&) = delete;
    Boucle& operator=(const Boucle&) = delete;

    // `transfert` must stay alive until `terminer` is called on it. Numbers start at 1 and are not
    // reused, so a late cancellation cannot hit a newer transfer that happens to sit at the same
    // stack address.
    std::uint64_t soumettre(Transfert* transfert)
    {
        std::uint64_t numero = 0;
        {
            const std::lock_guard garde(verrou);
            numero = ++dernierNumero;
            aAjouter.emplace_back(numero, transfert);
        }
        // A wakeup sent while the loop is not polling makes its next poll return at once, so a
        // submission made just after the queues were emptied does not wait.
        curl_multi_wakeup(multi);
        return numero;
    }

    void annuler(std::uint64_t numero)
    {
        {
            const std::lock_guard garde(verrou);
            aAnnuler.push_back(numero);
        }
        curl_multi_wakeup(multi);
    }

private:
    void tourner(const std::stop_token& arret)
    {
        while (!arret.stop_requested()) {
            std::vector<std::pair<std::uint64_t, Transfert*>> ajouts;
            std::vector<std::uint64_t> annulations;
            {
                // Swapping empties the queues in a moment, so callers are not held up by the
                // network work below.
                const std::lock_guard garde(verrou);
                ajouts.swap(aAjouter);
                annulations.swap(aAnnuler);
            }
            // Additions go before cancellations: a transfer submitted and cancelled within the
            // same turn must already be in `actifs`, or its cancellation would be dropped and it
            // would run to its end.
            for (const auto& [numero, transfert] : ajouts) {
                const CURLMcode ajout = curl_multi_add_handle(multi, transfert->easy);
                if (ajout != CURLM_OK) {
                    // Not yet in the maps, so `finir` cannot be used; the caller is woken
                    // directly.
                    transfert->terminer(CURLE_FAILED_INIT, false);
                    continue;
                }
                actifs.emplace(numero, transfert);
                numeros.emplace(transfert, numero);
            }
            // A transfer that already ended is no longer among the active ones: nothing to do.
            for (const std::uint64_t numero : annulations) {
                const auto trouve = actifs.find(numero);
                if (trouve != actifs.end())
                    finir(trouve->second, CURLE_ABORTED_BY_CALLBACK, true);
            }
            int enCours = 0;
            curl_multi_perform(multi, &enCours);
            int restants = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &restants)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                Transfert* transfert = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfert);
                // The result is passed by value because the message is no longer valid once
                // `finir` removes the handle.
                finir(transfert, message->data.result, false);
            }
            // Sleeps until a socket is ready, a wakeup comes, a timeout of the library falls due
            // or a second has passed.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Expects a transfer present in both maps. `terminer` comes last, since the caller may destroy
    // the transfer right after it.
    void finir(Transfert* transfert, CURLcode code, bool parAnnulation)
    {
        curl_multi_remove_handle(multi, transfert->easy);
        const auto numero = numeros.find(transfert);
        actifs.erase(numero->second);
        numeros.erase(numero);
        transfert->terminer(code, parAnnulation);
    }

    CURLM* multi;
    std::mutex verrou;
    std::uint64_t dernierNumero = 0;                            // guarded by verrou
    std::vector<std::pair<std::uint64_t, Transfert*>> aAjouter; // guarded by verrou
    std::vector<std::uint64_t> aAnnuler;                        // guarded by verrou
    std::unordered_map<std::uint64_t, Transfert*> actifs;       // loop thread only
    std::unordered_map<Transfert*, std::uint64_t> numeros;      // loop thread only
    // Declared last, so that every member the loop uses exists before the thread does.
    std::jthread fil;
};

SessionURL::SessionURL()
{
    // Must precede the loop, whose constructor already calls the library.
    initialiserCurl();
    boucle = std::make_unique<Boucle>();
}

SessionURL::~SessionURL() = default;

SessionURL& SessionURL::partagee()
{
    // Never destroyed: worker threads may still finish a transfer while the process exits.
    static SessionURL* const session = new SessionURL;
    return *session;
}

void SessionURL::faireConfianceEnTest(const QString& fichierPEM)
{
    definirLAutoriteDeTest(fichierPEM);
}

ResultatDeTransfert SessionURL::executer(const RequeteURL& requete, std::stop_token arret)
{
    ResultatDeTransfert refus;
    if (arret.stop_requested()) {
        refus.issue = ResultatDeTransfert::Issue::annule;
        return refus;
    }
    // The library puts the user name and password into an Authorization header line as they are.
    for (const auto& [champ, nom] :
        {std::pair{&requete.utilisateur, "user name"}, std::pair{&requete.motDePasse, "password"}}) {
        if (contientUnCaractereDeControle(*champ)) {
            refus.codeCurl = int(CURLE_BAD_FUNCTION_ARGUMENT);
            refus.description = QStringLiteral("The %1 holds a control character").arg(QLatin1StringView(nom));
            return refus;
        }
    }
    Transfert transfert;
    if (!requete.fichierACorps.isEmpty()) {
        transfert.fichier = std::fopen(requete.fichierACorps.toLocal8Bit().constData(), "rb");
        if (!transfert.fichier) {
            // Saved first, before another call can change `errno`.
            refus.codeSysteme = errno;
            refus.codeCurl = int(CURLE_READ_ERROR);
            refus.description = QString::fromLocal8Bit(std::strerror(refus.codeSysteme));
            return refus;
        }
    }
    if (!preparer(transfert, requete)) {
        refus.codeCurl = int(CURLE_BAD_FUNCTION_ARGUMENT);
        refus.description = QStringLiteral("Invalid request line or header");
        return refus;
    }
    const std::uint64_t numero = boucle->soumettre(&transfert);
    {
        // Registered after the submission because it needs the number. If the stop came in
        // between, the callback runs at once, here. Its destructor waits for a callback running on
        // another thread, so none outlives this block.
        const std::stop_callback surArret(arret, [this, numero] { boucle->annuler(numero); });
        std::unique_lock attente(transfert.verrou);
        // The condition covers spurious wakeups and a transfer that ended before the wait began.
        transfert.fin.wait(attente, [&] { return transfert.termine; });
    }
    return resultat(transfert);
}
