// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceDeSecretsDeTest.h"

#include "support/ProcessusDePair.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

#include <algorithm>
#include <memory>

#include <signal.h>

using namespace Qt::StringLiterals;

namespace ServiceDeSecretsDeTest {

namespace {

// The password of the test keyring.
const char* const motDePasse = "pictavo-tests";

// The daemon unlocks (and, the first time, creates) the login keyring with the password it reads
// on its input, then the script prints the bus address and waits on its input: when this program
// closes it, or ends in any way, the session and the daemon end with it.
const QString script = uR"(printf %s "$1" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
echo "$DBUS_SESSION_BUS_ADDRESS"
exec cat >/dev/null)"_s;

// The members are destroyed in reverse order, so the process object goes before the folder that
// its daemon uses.
struct Service {
    QTemporaryDir dossier;
    QProcess session;
};

// Null before `lancer` and again after `arreter`.
Service* service = nullptr;

void arreter()
{
    if (!service)
        return;
    // End of input ends the script's `cat`, and with it the shell and the bus session.
    service->session.closeWriteChannel();
    service->session.waitForFinished(10000);
    delete service;
    service = nullptr;
}

// Starts the private session and returns an empty string, or the reason for the failure. It works
// in this order: temporary folder, environment, process, then the bus address read from the
// process's output.
QString lancer()
{
    service = new Service;
    // Registered before anything can fail, so the early returns below leave their cleaning up to
    // `arreter`.
    qAddPostRoutine(arreter);
    if (!service->dossier.isValid())
        return u"no temporary folder"_s;
    const QString racine = service->dossier.path();
    for (const char* sous : {"data", "run", "config"})
        QDir(racine).mkpath(QString::fromLatin1(sous));
    // The runtime folder must be open to its owner alone, as the XDG specification asks.
    QFile::setPermissions(racine + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home, data, configuration and runtime folders all move into the temporary one, so the daemon
    // creates its keyring there and leaves the user's own alone.
    env.insert(u"HOME"_s, racine);
    env.insert(u"XDG_DATA_HOME"_s, racine + u"/data"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, racine + u"/config"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, racine + u"/run"_s);
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    // No window may open: an unlock prompt fails at once, as a dismissed one does.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    service->session.setProcessEnvironment(env);
    service->session.setProcessChannelMode(QProcess::SeparateChannels);
    // After -c and the script, the second "sh" becomes $0 and the password $1, which is what the
    // script feeds to the daemon.
    service->session.start(
        u"dbus-run-session"_s, {u"--"_s, u"sh"_s, u"-c"_s, script, u"sh"_s, QString::fromLatin1(motDePasse)});
    if (!service->session.waitForStarted(60000))
        return u"dbus-run-session does not start: "_s + service->session.errorString();
    const QDeadlineTimer delai(ProcessusDePair::attenteDeDemarrage());
    while (!service->session.canReadLine()) {
        // Output may come in pieces without a line end, hence the loop, and the waits share one
        // deadline. The minimum of 1 ms keeps a negative value, which would mean waiting without
        // limit, from reaching waitForReadyRead.
        if (!service->session.waitForReadyRead(static_cast<int>(std::max<qint64>(delai.remainingTime(), 1))))
            return u"no Secret Service came up within %1 s: "_s.arg(
                       ProcessusDePair::attenteDeDemarrage().count() / 1000)
                + QString::fromUtf8(service->session.readAllStandardError());
    }
    const QByteArray adresse = service->session.readLine().trimmed();
    if (!adresse.startsWith("unix:"))
        return u"unexpected bus address: "_s + QString::fromUtf8(adresse);
    // Points this whole program at the private bus. It must happen before the first use of the
    // session bus, because GLib keeps one shared connection and would not look at the address
    // again.
    qputenv("DBUS_SESSION_BUS_ADDRESS", adresse);
    return {};
}

// Takes ownership of the error and frees it, so the caller must not use it afterwards. It must not
// be null.
QString message(GError* erreur)
{
    const QString texte = QString::fromUtf8(erreur->message);
    g_error_free(erreur);
    return texte;
}

// Lets a unique_ptr hold one GObject reference and drop it on every way out of a function.
struct Liberer {
    void operator()(gpointer objet) const { g_object_unref(objet); }
};
template <class T>
using Possede = std::unique_ptr<T, Liberer>;

// The keyring's default collection, on the service with a session open.
QString collectionParDefaut(Possede<SecretService>& secrets, Possede<SecretCollection>& collection)
{
    GError* erreur = nullptr;
    secrets.reset(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &erreur));
    if (erreur)
        return message(erreur);
    // No collection under this alias is not an error for libsecret: the result is null and
    // `erreur` stays unset, hence the separate test at the end.
    collection.reset(secret_collection_for_alias_sync(
        secrets.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &erreur));
    if (erreur)
        return message(erreur);
    return collection ? QString() : u"no default collection"_s;
}

} // namespace

QString verrouiller()
{
    Possede<SecretService> secrets;
    Possede<SecretCollection> collection;
    if (QString echec = collectionParDefaut(secrets, collection); !echec.isEmpty())
        return echec;
    // The list borrows the pointer that `collection` owns, so freeing the list below releases its
    // cells and not the collection.
    GList* collections = g_list_append(nullptr, collection.get());
    GError* erreur = nullptr;
    const gint verrouillees = secret_service_lock_sync(secrets.get(), collections, nullptr, nullptr, &erreur);
    g_list_free(collections);
    if (erreur)
        return message(erreur);
    // The call returns how many collections it locked, and one was asked for.
    return verrouillees == 1 ? QString() : u"the collection did not lock"_s;
}

// The daemon's own unlocking with the keyring's password, which shows no prompt.
QString deverrouiller()
{
    Possede<SecretService> secrets;
    Possede<SecretCollection> collection;
    if (QString echec = collectionParDefaut(secrets, collection); !echec.isEmpty())
        return echec;
    SecretValue* valeur = secret_value_new(motDePasse, -1, "text/plain");
    // The secret is encoded for the session agreed with the daemon, which is why
    // collectionParDefaut() opens one.
    GVariant* secret = secret_service_encode_dbus_secret(secrets.get(), valeur);
    secret_value_unref(valeur);
    GError* erreur = nullptr;
    // The method takes the collection's object path and the secret; "@" in the format inserts the
    // variant already built. The timeout of -1 means the default one.
    GVariant* reponse = g_dbus_connection_call_sync(g_dbus_proxy_get_connection(G_DBUS_PROXY(secrets.get())),
        "org.freedesktop.secrets", "/org/freedesktop/secrets",
        "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
        g_variant_new("(o@(oayays))", g_dbus_proxy_get_object_path(G_DBUS_PROXY(collection.get())), secret), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &erreur);
    if (erreur)
        return message(erreur);
    g_variant_unref(reponse);
    return {};
}

// Asks the bus which process owns the secrets service and freezes it with SIGSTOP, so that calls
// to it get no answer until reprendre().
Suspension::Suspension()
{
    GError* erreur = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &erreur);
    if (erreur) {
        echec = message(erreur);
        return;
    }
    GVariant* reponse = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", "GetConnectionUnixProcessID", g_variant_new("(s)", "org.freedesktop.secrets"),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &erreur);
    g_object_unref(bus);
    if (erreur) {
        echec = message(erreur);
        return;
    }
    guint32 numero = 0;
    g_variant_get(reponse, "(u)", &numero);
    g_variant_unref(reponse);
    // Zero must be ruled out first, because kill() with 0 signals the caller's whole process
    // group, this program included.
    if (numero == 0 || ::kill(static_cast<pid_t>(numero), SIGSTOP) != 0) {
        echec = u"the daemon did not stop"_s;
        return;
    }
    // Set only once the stop has succeeded, so after a failure reprendre() and the destructor send
    // nothing.
    pid = numero;
}

Suspension::~Suspension()
{
    reprendre();
}

void Suspension::reprendre()
{
    if (pid != 0)
        ::kill(static_cast<pid_t>(pid), SIGCONT);
    // Clearing it makes a second call harmless, such as the destructor's after an explicit
    // reprendre().
    pid = 0;
}

QString demarrer()
{
    // The static makes `lancer` run once per program; later calls return the same result, and a
    // failure is not tried again.
    static const QString echec = lancer();
    return echec;
}

QList<Item> items(const QString& nomDuService)
{
    // The table has no functions to free its entries, so it merely points at the strings; `valeur`
    // must outlive the search.
    GHashTable* attributs = g_hash_table_new(g_str_hash, g_str_equal);
    const QByteArray valeur = nomDuService.toUtf8();
    g_hash_table_insert(attributs, const_cast<char*>("service"), const_cast<char*>(valeur.constData()));
    GError* erreur = nullptr;
    // Without a schema, the "service" attribute alone decides the match. SECRET_SEARCH_ALL asks
    // for all matches instead of the first, and SECRET_SEARCH_UNLOCK for locked ones to be
    // unlocked.
    GList* trouves = secret_password_searchv_sync(
        nullptr, attributs, static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK), nullptr, &erreur);
    g_hash_table_unref(attributs);
    QList<Item> resultat;
    // A failed search gives an empty list, which the caller cannot tell from finding nothing.
    if (erreur) {
        g_error_free(erreur);
        return resultat;
    }
    for (GList* l = trouves; l; l = l->next) {
        auto* item = static_cast<SecretRetrievable*>(l->data);
        GHashTable* lus = secret_retrievable_get_attributes(item);
        gchar* libelle = secret_retrievable_get_label(item);
        // An item without an "account" attribute gives a null pointer here, which fromUtf8 turns
        // into an empty string.
        resultat.append({QString::fromUtf8(static_cast<const char*>(g_hash_table_lookup(lus, "account"))),
            QString::fromUtf8(libelle)});
        g_free(libelle);
        g_hash_table_unref(lus);
    }
    // Frees the list and drops the reference held on each item.
    g_list_free_full(trouves, g_object_unref);
    return resultat;
}

} // namespace ServiceDeSecretsDeTest
