// An independent client of the terminals' own protocol (the npm library zklib-js), driven by
// ZkIndependentClientTest: reads a terminal and prints what it read, one JSON object per line.
//   node zk-peer.js tcp|udp PORT
// Lines: {"users":[…]}, {"records":N,"first":…,"last":…}, {"time":…}, {"setUser":…} (tcp),
// {"registered":true}, then {"event":…} when the terminal pushes an identification; then it ends.
'use strict';
const transport = process.argv[2];
const port = Number(process.argv[3]);
const Line = require(transport === 'tcp' ? 'zklib-js/zklibtcp' : 'zklib-js/zklibudp');

const print = (o) => process.stdout.write(JSON.stringify(o) + '\n');
const stamp = (d) => ({y: d.getFullYear(), mo: d.getMonth() + 1, d: d.getDate(), h: d.getHours(),
                       mi: d.getMinutes(), s: d.getSeconds()});

async function main() {
    const zk = new Line('127.0.0.1', port, 5000, 0);
    await zk.createSocket();
    await zk.connect();
    const users = await zk.getUsers();
    if (users.err) throw users.err;
    print({users: users.data.map((u) => ({userId: String(u.userId), name: u.name, cardno: u.cardno}))});
    const records = await zk.getAttendances();
    if (records.err) throw records.err;
    const rec = (r) => ({userId: String(r.user_id !== undefined ? r.user_id : r.deviceUserId),
                         time: stamp(new Date(r.record_time || r.recordTime))});
    print({records: records.data.length, first: rec(records.data[0]),
           last: rec(records.data[records.data.length - 1])});
    // The library's UDP line has no working getTime: its own time decoder on the plain request.
    const clock = await zk.executeCmd(201 /* CMD_GET_TIME */, '');
    print({time: stamp(require('zklib-js/timestamp_parser').decode(clock.readUInt32LE(8)))});
    if (transport === 'tcp') {
        const reply = await zk.setUser(900, '5005', 'Node Peer', '4321', 0, 0);
        print({setUser: Boolean(reply)});
    }
    // Realtime on a connection of its own: the library's buffered reads leave a listener behind
    // that swallows events.
    const live = new Line('127.0.0.1', port, 5000, 0);
    await live.createSocket();
    await live.connect();
    const done = new Promise((resolve) => {
        live.getRealTimeLogs((e) => {
            print({event: {userId: String(e.userId), time: stamp(e.attTime)}});
            resolve();
        });
    });
    print({registered: true});
    await done;
    process.exit(0);
}

main().catch((err) => {
    print({error: String(err && err.message || err)});
    process.exit(1);
});
