#pragma once
// The three web service source lists (kuzwms.par, kuzwfs.par, kuzwcs.par) as the list
// windows write them, the list windows' operations on them, and where the passwords go:
// never into the files, into the user's credential store.

#include "base/core/web_service_lists.h"

#include <optional>
#include <string>
#include <string_view>

namespace zov::kuz {

// The user's protected credential store, by list kind ("WMS", "WCS") and the key of
// credentialKey (the server and the login, never the source's name alone).
class PasswordStore {
public:
    virtual ~PasswordStore() = default;
    virtual std::optional<std::string> password(std::string_view kind, std::string_view name) = 0;
    // False when the store could not keep it (the password then lives for this run only).
    virtual bool storePassword(std::string_view kind, std::string_view name,
                               std::string_view password) = 0;
};

// One line of each file, as the list windows write it. The password field stays empty but
// for `keptPassword` (an older file's password the credential store could not take).
std::string formatWmsLine(const base::WMS_Type& s, std::string_view keptPassword = {});
std::string formatWfsLine(const base::WFS_Type& s);
std::string formatWcsLine(const base::WCS_Type& s, std::string_view keptPassword = {});

// Rewrite a list's file (entries 0 to lastIndex). Passwords held by the entries go to the
// store first; one the store cannot keep stays in the file only when the file held it. A file that
// cannot be written gives "Filen <name> kan ikke åbnes !" and keeps the file it had; false then.
bool writeWmsServers(const std::string& path, const base::WebServiceList<base::WMS_Type>& list,
                     PasswordStore* store);
bool writeWfsServers(const std::string& path, const base::WebServiceList<base::WFS_Type>& list);
bool writeWcsServers(const std::string& path, const base::WebServiceList<base::WCS_Type>& list,
                     PasswordStore* store);

// Where a source's password is filed: "<scheme>://<host>:<port> <login>" of its address
// (scheme and host in lower case, the scheme's own port when none is given), so that a
// password goes to no other server, port or account than the one it was given for, as a
// browser keeps it. Empty for an address without a scheme and host: such a password is
// kept for this run only.
std::string credentialKey(std::string_view url, std::string_view login);

// Fills the passwords a list read without them from the store (a source with a login and
// an empty password field). A password for a plain http address, which would cross the
// network readable, is filled only when the user says yes to "<name>: adgangskoden sendes
// ukrypteret (http) til <server>. Send den alligevel?".
void fillPasswords(base::WebServiceList<base::WMS_Type>& list, PasswordStore& store);
void fillPasswords(base::WebServiceList<base::WCS_Type>& list, PasswordStore& store);

// The list windows' operations. Those that add an entry refuse a 52nd with
// "Der kan højst være 51 kilder i listen." and give false.
template <typename T> bool appendSource(base::WebServiceList<T>& list, const T& source);
template <typename T> bool copySource(base::WebServiceList<T>& list); // the selected one
template <typename T> void removeSource(base::WebServiceList<T>& list);
template <typename T> void moveSourceUp(base::WebServiceList<T>& list);
template <typename T> void moveSourceDown(base::WebServiceList<T>& list);
// "&Fravælg alle".
template <typename T> void deselectAllSources(base::WebServiceList<T>& list);

// The part of downloaded picture names that belongs to a WMS source: "wms_" + the name
// with each blank as "_", after the temporary folder.
std::string wmsPicturePrefix(std::string_view tempFolder, std::string_view name);

} // namespace zov::kuz
