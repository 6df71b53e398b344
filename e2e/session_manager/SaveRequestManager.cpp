// A session manager for one test: the first client that registers gets a save request on demand.
//
// Prints "SESSION_MANAGER=<address>" once it listens and "registered" when a client has
// registered. Each line read on standard input ("save") sends that client a save request as a
// logout begins it (user data and state, no shutdown yet, no interaction); "saved" is printed
// when the client says it is done. Ends at the end of its input.
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

SmsConn client = nullptr;

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

Status RegisterClient(SmsConn connection, SmPointer, char* previousId) {
    // Ids are the manager's to give; the client keeps the one it had, if any.
    char* id = previousId != nullptr ? previousId : SmsGenerateClientID(connection);
    const Status accepted = SmsRegisterClientReply(connection, id);
    if (id != previousId) {
        std::free(id);
    }
    std::free(previousId);
    client = connection;
    Say("registered");
    return accepted;
}

void InteractRequest(SmsConn, SmPointer, int) {}
void InteractDone(SmsConn, SmPointer, Bool) {}
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void SaveYourselfPhase2Request(SmsConn connection, SmPointer) {
    SmsSaveYourselfPhase2(connection);
}
void SaveYourselfDone(SmsConn, SmPointer, Bool success) {
    Say(success ? "saved" : "save failed");
}
void CloseConnection(SmsConn connection, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    SmsCleanUp(connection);
    if (connection == client) {
        client = nullptr;
    }
}
void SetProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) {
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}
void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
}
void GetProperties(SmsConn connection, SmPointer) {
    SmsReturnProperties(connection, 0, nullptr);
}

Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return True;
}

// Only local clients of the test reach the socket: no cookie is asked for.
Bool AnyHost(char*) {
    return True;
}

}  // namespace

int main() {
    char error[256] = "";
    if (!SmsInitialize("zumo-test", "1.0", NewClient, nullptr, AnyHost, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    std::vector<IceListenObj> local;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], AnyHost);
        // A unix socket only: the test's clients are on this machine.
        char* id = IceGetListenConnectionString(listeners[i]);
        if (std::strncmp(id, "local/", 6) == 0) {
            local.push_back(listeners[i]);
        }
        std::free(id);
    }
    char* address = IceComposeNetworkIdList(int(local.size()), local.data());
    std::printf("SESSION_MANAGER=%s\n", address);
    std::fflush(stdout);
    std::free(address);

    std::vector<IceConn> connections;
    std::string input;
    for (;;) {
        std::vector<pollfd> watched;
        watched.push_back({STDIN_FILENO, POLLIN, 0});
        for (IceListenObj listener : local) {
            watched.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
        }
        for (IceConn connection : connections) {
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        }
        if (poll(watched.data(), watched.size(), -1) < 0) {
            return 1;
        }
        if (watched[0].revents != 0) {
            char chunk[256];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) {
                return 0;
            }
            input.append(chunk, std::size_t(got));
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                input.erase(0, end + 1);
                if (client != nullptr) {
                    SmsSaveYourself(client, SmSaveBoth, False, SmInteractStyleNone, False);
                } else {
                    Say("no client");
                }
            }
        }
        for (std::size_t i = 0; i < local.size(); ++i) {
            if (watched[1 + i].revents == 0) {
                continue;
            }
            IceAcceptStatus status;
            IceConn connection = IceAcceptConnection(local[i], &status);
            if (connection == nullptr) {
                continue;
            }
            // The ICE handshake completes through the same message processing as later traffic.
            while (IceConnectionStatus(connection) == IceConnectPending) {
                if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
                    break;
                }
            }
            if (IceConnectionStatus(connection) == IceConnectAccepted) {
                connections.push_back(connection);
            } else {
                IceCloseConnection(connection);
            }
        }
        for (std::size_t i = 0; i < connections.size();) {
            if (watched[1 + local.size() + i].revents != 0 &&
                IceProcessMessages(connections[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                IceSetShutdownNegotiation(connections[i], False);
                IceCloseConnection(connections[i]);
                connections.erase(connections.begin() + long(i));
                // The poll set no longer matches the connections: look again.
                break;
            }
            ++i;
        }
    }
}
