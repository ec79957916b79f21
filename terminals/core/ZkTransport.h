#pragma once
// How a client reaches a terminal of the zk family: the same packets over TCP (with an 8-byte
// prefix) or over UDP (one packet per datagram).
enum class ZkTransport { Tcp, Udp };
