// Values as RPC peers exchange them: a number as its eight bytes, a string as its text and a NUL,
// and any block as its header and the bytes in use.
//
// The bytes do not say what they are; the kind of the receiving variable decides. That variable
// never grows or moves, so addresses that its macro has taken stay good.
#pragma once

#include "interp/values/variable.h"
#include "services/ipc/rpc/rpc_protocol.h"

RpcBytes NumberToWire(double number);
RpcBytes TextToWire(const char* text);
RpcBytes BlockToWire(const VectorBlock& block);

// The value and its size; only the size, with kRpcDoesNotFit, if the capacity is too small.
RpcReply ReadRpcValue(VarRef variable, int32_t capacity);

// The most bytes that a variable takes.
int32_t RpcRoom(VarRef variable);

// Gives the variable's size. Nothing is changed if that comes with kRpcDoesNotFit, or if the result
// is kRpcRefused: the bytes for a block are not one.
int32_t WriteRpcValue(VarRef variable, ByteView bytes);
