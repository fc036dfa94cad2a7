// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Network/PoigneeFTP.h"

#include "platform/Network/Curl.h"

#include <algorithm>

#include <sys/types.h>

namespace {

// What the library's callbacks of one transfer share.
struct Contexte {
    std::FILE* fichier = nullptr;
    qint64 depuis = 0;
    const std::function<void(qint64)>* progression = nullptr;
    std::stop_token arret;
    QByteArray sortie;
    QByteArray reponse; // the text of the server's last reply
    qint64 tailleMaximale = 0;
    qint64 dernierEnvoi = -1;
};

size_t recevoir(char* donnees, size_t taille, size_t nombre, void* utilisateur)
{
    auto* contexte = static_cast<Contexte*>(utilisateur);
    const size_t octets = taille * nombre;
    if (!contexte || !donnees || contexte->sortie.size() + qint64(octets) > contexte->tailleMaximale)
        return 0; // ends the transfer
    contexte->sortie.append(donnees, qsizetype(octets));
    return octets;
}

// The library hands over the server's reply lines (and lines of its own making, which bear no
// reply code): the last reply's text is kept, cut to its first bytes.
size_t recevoirUneReponse(char* donnees, size_t taille, size_t nombre, void* utilisateur)
{
    auto* contexte = static_cast<Contexte*>(utilisateur);
    const size_t octets = taille * nombre;
    if (!contexte || !donnees)
        return octets;
    const QByteArrayView ligne(donnees, qsizetype(octets));
    const auto chiffre = [&ligne](qsizetype i) { return ligne.at(i) >= '0' && ligne.at(i) <= '9'; };
    if (ligne.size() < 4 || !chiffre(0) || !chiffre(1) || !chiffre(2) || (ligne.at(3) != ' ' && ligne.at(3) != '-'))
        return octets;
    contexte->reponse = ligne.sliced(4, std::min(ligne.size() - 4, ResultatFTP::texteMaximum)).trimmed().toByteArray();
    return octets;
}

int progresser(void* utilisateur, curl_off_t, curl_off_t, curl_off_t, curl_off_t envoyes)
{
    auto* contexte = static_cast<Contexte*>(utilisateur);
    if (contexte->arret.stop_requested())
        return 1; // CURLE_ABORTED_BY_CALLBACK
    if (*contexte->progression && envoyes != contexte->dernierEnvoi) {
        contexte->dernierEnvoi = envoyes;
        (*contexte->progression)(qint64(envoyes));
    }
    return 0;
}

size_t lire(char* tampon, size_t taille, size_t nombre, void* utilisateur)
{
    auto* contexte = static_cast<Contexte*>(utilisateur);
    if (!contexte || !tampon || !contexte->fichier)
        return 0;
    if (contexte->arret.stop_requested())
        return CURL_READFUNC_ABORT;
    return std::fread(tampon, taille, nombre, contexte->fichier);
}

// The library counts positions from the first byte it sends, which is `depuis` in the file.
int chercher(void* utilisateur, curl_off_t position, int origine)
{
    auto* contexte = static_cast<Contexte*>(utilisateur);
    if (!contexte)
        return CURL_SEEKFUNC_CANTSEEK;
    if (!contexte->fichier)
        return CURL_SEEKFUNC_FAIL;
    return fseeko(contexte->fichier, off_t(position + contexte->depuis), origine) == 0 ? CURL_SEEKFUNC_OK
                                                                                       : CURL_SEEKFUNC_FAIL;
}

bool contientUnSautDeLigne(const QByteArray& texte)
{
    return texte.contains('\r') || texte.contains('\n');
}

// Whether the request can go out as it stands: a line break in anything sent on the control
// connection would start a command of its own.
bool sansSautDeLigne(const RequeteFTP& requete)
{
    if (contientUnSautDeLigne(requete.utilisateur.toUtf8()) || contientUnSautDeLigne(requete.motDePasse.toUtf8()))
        return false;
    for (const QByteArray& commande : requete.commandes) {
        if (contientUnSautDeLigne(commande))
            return false;
    }
    return true;
}

void configurer(CURL* e, const RequeteFTP& requete, Contexte& contexte, curl_slist* commandes)
{
    curl_easy_setopt(e, CURLOPT_URL, requete.adresse.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(e, CURLOPT_USERNAME, requete.utilisateur.toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, requete.motDePasse.toUtf8().constData());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(requete.delaiDeConnexion.count()));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, long(std::max<qint64>(requete.vitesseMinimale, 1)));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(requete.delaiDInactivite.count()));
    // A server that stops answering commands is given as long as a stalled transfer.
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(requete.delaiDInactivite.count()));
    // The data connection goes to the address of the control connection, whatever the server
    // names in its PASV reply.
    curl_easy_setopt(e, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    if (!requete.passif)
        curl_easy_setopt(e, CURLOPT_FTPPORT, "-");
    if (requete.tls) {
        curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // Not TLS 1.3: over it, the library in use ends an upload's data connection in a way
        // that common servers take for a broken one, and the file arrives cut short.
        curl_easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        verifierLesCertificats(e);
    }
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &contexte);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, progresser);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &contexte);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, recevoir);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &contexte);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, recevoirUneReponse);
    if (commandes)
        curl_easy_setopt(e, CURLOPT_QUOTE, commandes);

    if (requete.operation != RequeteFTP::Operation::envoyer && requete.delaiDesReponses.count() > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT, long(requete.delaiDesReponses.count()));

    switch (requete.operation) {
    case RequeteFTP::Operation::sonder:
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(e, CURLOPT_FILETIME, 0L);
        break;
    case RequeteFTP::Operation::lister: curl_easy_setopt(e, CURLOPT_DIRLISTONLY, 1L); break;
    case RequeteFTP::Operation::envoyer:
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_READDATA, &contexte);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, lire);
        curl_easy_setopt(e, CURLOPT_SEEKDATA, &contexte);
        curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, chercher);
        curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(requete.taille));
        curl_easy_setopt(e, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
        if (requete.ajouter)
            curl_easy_setopt(e, CURLOPT_APPEND, 1L);
        break;
    }
}

ResultatFTP echec(CURLcode code)
{
    ResultatFTP resultat;
    resultat.code = int(code);
    resultat.description = QString::fromUtf8(curl_easy_strerror(code));
    return resultat;
}

} // namespace

PoigneeFTP::PoigneeFTP()
{
    initialiserCurl();
}

PoigneeFTP::~PoigneeFTP()
{
    liberer();
}

void PoigneeFTP::liberer()
{
    const std::lock_guard garde(verrou);
    curl_easy_cleanup(poignee);
    poignee = nullptr;
}

ResultatFTP PoigneeFTP::executer(RequeteFTP requete, const std::stop_token& arret)
{
    if (!sansSautDeLigne(requete))
        return echec(CURLE_BAD_FUNCTION_ARGUMENT);
    CURL* e = nullptr;
    {
        const std::lock_guard garde(verrou);
        // A reset clears every option but keeps the live connections of the handle.
        if (poignee)
            curl_easy_reset(poignee);
        else
            poignee = curl_easy_init();
        e = poignee;
    }
    if (!e)
        return echec(CURLE_FAILED_INIT);

    Contexte contexte;
    contexte.fichier = requete.fichier.get();
    contexte.depuis = requete.depuis;
    contexte.progression = &requete.progression;
    contexte.arret = arret;
    contexte.tailleMaximale = requete.tailleMaximaleDeLaSortie;
    curl_slist* commandes = nullptr;
    for (const QByteArray& commande : requete.commandes)
        commandes = curl_slist_append(commandes, commande.constData());

    configurer(e, requete, contexte, commandes);
    ResultatFTP resultat = echec(curl_easy_perform(e));
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &resultat.reponse);
    curl_off_t longueur = -1;
    curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &longueur);
    resultat.longueur = qint64(longueur);
    resultat.sortie = std::move(contexte.sortie);
    resultat.texte = std::move(contexte.reponse);
    // The options still point at the context and the command list: clear them before they go,
    // so that nothing dangles in the handle until its next reset.
    curl_easy_reset(e);
    curl_slist_free_all(commandes);
    requete.fichier.reset();
    return resultat;
}
